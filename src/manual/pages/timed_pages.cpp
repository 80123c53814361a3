#include "manual/pages/timed_pages.h"

#include "framework/cal_property_sheet.h"

BlinkingPage::BlinkingPage(const dqComponentNode* node, int template_id, const char* title,
                           unsigned scale, std::uint32_t period_ms)
    : dqCalPropertyPage(node, template_id, title, scale), period_ms_(period_ms) {}

bool BlinkingPage::OnSetActive() {
  SetTimer(kTimer, period_ms_);
  return dqCalPropertyPage::OnSetActive();
}

bool BlinkingPage::OnKillActive() {
  KillTimer(kTimer);
  return dqCalPropertyPage::OnKillActive();
}

void BlinkingPage::OnTimer(unsigned id) {
  if (id == kTimer) BoardSheet()->RedrawBoardView(/*update_now=*/true);
}

void ReadingPage::OnTimer(unsigned id) {
  if (id != kTimer) return;
  UpdateReading();
  if (BoardToRead().Err().ErrNo() != 0) {
    Sheet()->PressCancel();
  } else {
    BlinkingPage::OnTimer(id);
  }
}

bool ReadingPage::ReportReadError() {
  const dqErrResult& result = BoardToRead().Err();
  if (result.ErrNo() == 0) return false;
  KillTimer(kTimer);  // Or it would tick again underneath the message.
  ShowMessage(result.ErrMsg());
  return true;
}

std::optional<float> ReadingPage::Average(unsigned channel, unsigned range, unsigned samples) {
  float sum = 0;
  for (unsigned i = 0; i < samples; ++i) {
    std::uint16_t code = 0;
    BoardToRead().AIn(channel, range, &code);
    if (ReportReadError()) return std::nullopt;
    sum += code;
  }
  return sum / static_cast<float>(samples);
}
