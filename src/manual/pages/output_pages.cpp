/*
 * Tells the user what an external meter should show while a pot is trimmed. The output pages also
 * send a fixed code to the board through UpdateReading and give up if that fails, while the
 * reference pages only display a value. The current-output page reuses the voltage page's write
 * with a different set of lines.
 */
#include "manual/pages/output_pages.h"

#include "framework/bold_font.h"
#include "framework/display_controls.h"
#include "framework/page_manager.h"
#include "platform/system/text.h"

namespace {

// This control is not among the ids passed to the base class, so its text is added separately.
constexpr int kChannelLine = 1015;
constexpr int kCodeLine = 1019;
constexpr int kSupplyNote = 1023;
constexpr int kVoltmeter = 1058;

// The current page passes this because the voltage page's constructor needs an expected reading.
constexpr float kNeverShown = 3.333F;

}  // namespace

// `volts` is displayed as given and not worked out from `code`. The caller must keep the two in
// step, or the user trims to the wrong voltage.
void dqOldCalPageManager::AddDACPage(Title title, Lines lines, unsigned range, unsigned channel,
                                     unsigned code, float volts) {
  Add<dqDACCalPropertyPage>(186, range, channel, code, title, lines, volts);
}

void dqOldCalPageManager::AddDACIPage(Title title, Lines lines, unsigned range, unsigned channel,
                                      unsigned code) {
  Add<dqDACiCalPropertyPage>(142, range, channel, code, title, lines);
}

void dqOldCalPageManager::AddVrefPage(Title title, Lines lines, float volts) {
  Add<dqVRefCalPropertyPage>(187, title, lines, volts);
}

// This page differs from the two other reference pages only in its template. Each template needs
// the kVoltmeter control, which OnInitDialog fills.
void dqOldCalPageManager::AddVExcPage(Title title, Lines lines, float volts) {
  Add<dqVRefCalPropertyPage>(188, title, lines, volts);
}

void dqOldCalPageManager::AddVref2Page(Title title, Lines lines, float volts) {
  Add<dqVRefCalPropertyPage>(191, title, lines, volts);
}

dqDACCalPropertyPage::dqDACCalPropertyPage(const dqComponentNode* node, int template_id,
                                           unsigned range, unsigned channel, unsigned code,
                                           const char* title, const char* const* lines,
                                           float expected, std::initializer_list<int> controls)
    : InstructionsPage(node, template_id, title, lines, controls),
      code_(code),
      channel_(channel),
      range_(range),
      expected_(expected) {
  AddLine(kChannelLine, sys::Format("DAC Channel: %d", channel));
}

bool dqDACCalPropertyPage::OnInitDialog() {
  dqDVMCtrl(Item(kVoltmeter)).SetValue(expected_);
  return InstructionsPage::OnInitDialog();
}

void dqDACCalPropertyPage::UpdateReading() {
  // AOut takes the channel before the range, the reverse of this class's constructor. All three
  // arguments are unsigned, so a mix-up would compile.
  const dqErrResult& result = Node->Board()->AOut(channel_, range_, code_);
  if (result.ErrNo() != 0) GiveUp(result.ErrMsg());
}

// Five controls are named here against the voltage page's four, so `lines` must supply five texts.
dqDACiCalPropertyPage::dqDACiCalPropertyPage(const dqComponentNode* node, int template_id,
                                             unsigned range, unsigned channel, unsigned code,
                                             const char* title, const char* const* lines)
    : dqDACCalPropertyPage(node, template_id, range, channel, code, title, lines, kNeverShown,
                           {1014, 1021, 1022, 1020, 1018}) {
  AddLine(kCodeLine, sys::Format("Output Code Sent =%d", code));
}

bool dqDACiCalPropertyPage::OnInitDialog() {
  // The note is in none of the id lists passed to the base class, so it is made bold here.
  SetBoldFont(*this, {kSupplyNote});
  return dqDACCalPropertyPage::OnInitDialog();
}

dqVRefCalPropertyPage::dqVRefCalPropertyPage(const dqComponentNode* node, int template_id,
                                             const char* title, const char* const* lines,
                                             float expected)
    : InstructionsPage(node, template_id, title, lines, {1014, 1016, 1017, 1018}),
      expected_(expected) {}

bool dqVRefCalPropertyPage::OnInitDialog() {
  // The value is set once, as this class neither reads nor writes the board.
  dqDVMCtrl(Item(kVoltmeter)).SetValue(expected_);
  return InstructionsPage::OnInitDialog();
}
