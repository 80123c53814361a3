#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/desktop.h"

namespace host {

// What the library's windows showed during a run, in order.
struct Transcript {
  struct Entry {
    ui::WindowView window;
    std::optional<int> result;  // Set where the window closed.
  };

  // Whether any window showed a text that contains these words.
  bool Said(std::string_view words) const;
  // The text of each message box.
  std::vector<std::string> Messages() const;
  // How the last window of this type ended, if there was one.
  std::optional<int> Result(ui::WindowView::Type type) const;
  // The texts that did not fit their controls, and those of tabs that were not wholly in view.
  std::set<std::string> Clipped() const;

  std::vector<Entry> entries;
};

// What the library told the user about a run. Only a success that it stated counts as one.
enum class Outcome { kCompleted, kFailed, kCancelled };

// Of a manual calibration: completed when the sheet was closed with OK.
Outcome SheetOutcome(const Transcript& transcript);
// Of a run that ends in "Calibration Complete..." or "Calibration Incomplete...".
Outcome StatedOutcome(const Transcript& transcript);

}  // namespace host
