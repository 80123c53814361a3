#pragma once

#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "host/transcript.h"

namespace host {

// Keeps the transcript of a run. If asked to, it also tells what the windows say as they say it,
// and saves a picture of each dialog and page when it first appears, and again as it closes.
class Recorder final : public ui::Watcher {
 public:
  Recorder(std::ostream* narration, std::string screenshot_folder);

  void Shown(const ui::WindowView& window) override;
  void Closed(const ui::WindowView& window, int result) override;

  const Transcript& transcript() const { return transcript_; }

 private:
  void Narrate(const ui::WindowView& window);
  void Photograph(const ui::WindowView& window);

  std::ostream* narration_;
  std::string screenshot_folder_;
  Transcript transcript_;
  std::set<std::pair<int, int>> pages_seen_;                // Window and tab.
  std::set<std::tuple<int, int, std::string>> lines_told_;  // Window, tab and line.
  int screenshots_ = 0;
};

}  // namespace host
