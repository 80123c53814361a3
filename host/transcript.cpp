/*
 * Answers questions about a run by walking its recorded entries, and derives the outcome either
 * from how the sheet closed or from the words that were shown.
 */
#include "host/transcript.h"

#include <algorithm>

namespace host {

bool Transcript::Said(std::string_view words) const {
  return std::ranges::any_of(entries, [words](const Entry& entry) {
    return entry.window.Text().find(words) != std::string::npos;
  });
}

std::vector<std::string> Transcript::Messages() const {
  std::vector<std::string> messages;
  for (const auto& [window, result] : entries) {
    // A box without a result was still open when the record ended, and is left out.
    if (result && window.type == ui::WindowView::Type::kMessageBox) {
      messages.push_back(window.Item(ui::WindowView::kMessageText).text);
    }
  }
  return messages;
}

std::optional<int> Transcript::Result(ui::WindowView::Type type) const {
  std::optional<int> last;
  for (const auto& [window, result] : entries) {
    if (result && window.type == type) last = result;
  }
  return last;
}

std::set<std::string> Transcript::Clipped() const {
  std::set<std::string> texts;
  for (const Entry& entry : entries) {
    for (const ui::ControlView& control : entry.window.controls) {
      if (control.visible && control.clipped) texts.insert(control.text);
    }
    for (const int tab : entry.window.clipped_tabs) texts.insert(entry.window.tabs.at(tab));
  }
  return texts;
}

Outcome SheetOutcome(const Transcript& transcript) {
  // An empty result never equals kOk, so a sheet that never appeared or never closed counts as
  // cancelled.
  const bool accepted = transcript.Result(ui::WindowView::Type::kSheet) == ui::kOk;
  return accepted ? Outcome::kCompleted : Outcome::kCancelled;
}

Outcome StatedOutcome(const Transcript& transcript) {
  // Tested first, so a run that showed both texts counts as failed.
  if (transcript.Said("Calibration Incomplete...")) return Outcome::kFailed;
  return transcript.Said("Calibration Complete...") ? Outcome::kCompleted : Outcome::kCancelled;
}

}  // namespace host
