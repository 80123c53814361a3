/*
 * Records the windows of a run: each showing and each closing becomes a transcript entry, and the
 * windows can also be narrated as text and saved as screenshots. Sets of what was already seen
 * keep a page that is shown again from being photographed or titled twice, and its lines from
 * being told twice.
 */
#include "host/recorder.h"

#include <iostream>
#include <sstream>
#include <utility>

#include "platform/system/text.h"

namespace host {
namespace {

// A control's text on one line, with single blanks between its words.
std::string OneLine(const std::string& text) {
  std::string line;
  std::istringstream words(text);
  // Splits at white space, line breaks included, so a blank text gives an empty line.
  for (std::string word; words >> word;) line += (line.empty() ? "" : " ") + word;
  return line;
}

}  // namespace

// A null narration or an empty folder turns that part off, while the transcript is kept
// regardless. The stream is not owned and must outlive the recorder.
Recorder::Recorder(std::ostream* narration, std::string screenshot_folder)
    : narration_(narration), screenshot_folder_(std::move(screenshot_folder)) {}

void Recorder::Shown(const ui::WindowView& window) {
  transcript_.entries.push_back({window, std::nullopt});
  // The key is window and tab, so a tab opened for the first time counts as a new page of the same
  // window.
  if (pages_seen_.emplace(window.serial, window.active_tab).second) {
    Photograph(window);
    if (narration_ != nullptr) {
      *narration_ << '[' << window.title;
      if (window.active_tab >= 0) *narration_ << ": " << window.tabs.at(window.active_tab);
      *narration_ << "]\n";
    }
  }
  // Runs on each showing, not just the first, so that text which has changed on a known page is
  // told.
  Narrate(window);
}

void Recorder::Closed(const ui::WindowView& window, int result) {
  transcript_.entries.push_back({window, result});
  // Photographed again for its final state. A message box is left out, as its picture from Shown
  // is enough.
  if (window.type != ui::WindowView::Type::kMessageBox) Photograph(window);
}

void Recorder::Narrate(const ui::WindowView& window) {
  if (narration_ == nullptr) return;
  for (const ui::ControlView& control : window.controls) {
    if (control.kind != ui::Kind::kText || !control.visible) continue;
    const std::string line = OneLine(control.text);
    // Blank lines are dropped before they reach the set. A text that returns to an earlier wording
    // on the same page is not told again.
    if (!line.empty() && lines_told_.emplace(window.serial, window.active_tab, line).second) {
      *narration_ << "  " << line << '\n';
    }
  }
}

void Recorder::Photograph(const ui::WindowView& window) {
  if (screenshot_folder_.empty()) return;
  const bool message = window.type == ui::WindowView::Type::kMessageBox;
  const std::string what = message ? "message" : std::to_string(window.template_id);
  // The number rises before it is used and keeps the files in order: with the folder "shots", a
  // first window of template 130 gives "shots/001-130.png", and a message after it
  // "shots/002-message.png".
  const std::string path =
      sys::Format("%s/%03d-%s.png", screenshot_folder_.c_str(), ++screenshots_, what.c_str());
  // A failed save is reported and the run goes on. Its number stays used.
  if (!ui::Desktop::SaveScreenshot(path)) std::cerr << "tovcal: cannot write " << path << '\n';
}

}  // namespace host
