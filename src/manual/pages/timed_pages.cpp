/*
 * A window timer drives these trim pages: BlinkingPage starts it when the page becomes active,
 * stops it when the page is left, and redraws the board view on its ticks. ReadingPage puts a
 * reading before that redraw. A failed conversion goes from Convert through ReportReadError to
 * GiveUp, which ends the sheet, and comes back as an empty optional, on which the caller must
 * stop.
 */
#include "manual/pages/timed_pages.h"

#include "framework/bold_font.h"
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

void BlinkingPage::GiveUp(const std::string& message) {
  KillTimer(kTimer);  // Or it would tick again underneath the message.
  ShowMessage(message);
  Sheet()->PressCancel();
}

InstructionsPage::InstructionsPage(const dqComponentNode* node, int template_id, const char* title,
                                   const char* const* lines, std::initializer_list<int> controls)
    : BlinkingPage(node, template_id, title, /*scale=*/1) {
  const int* control = controls.begin();
  for (std::string& line : CopyLines(lines, controls.size())) AddLine(*control++, std::move(line));
}

void InstructionsPage::AddLine(int control, std::string text) {
  lines_.emplace_back(control, std::move(text));
}

bool InstructionsPage::OnInitDialog() {
  for (const auto& [control, text] : lines_) Item(control).SetFont(kBoldFont);
  return BlinkingPage::OnInitDialog();
}

void InstructionsPage::DoDataExchange(ui::DataExchange& exchange) {
  for (auto& [control, text] : lines_) exchange.Text(control, text);
}

bool InstructionsPage::OnSetActive() {
  // Runs before the base class starts the timer, so the page has its first reading before a tick
  // can come.
  UpdateReading();
  return BlinkingPage::OnSetActive();
}

void ReadingPage::OnTimer(unsigned id) {
  if (id != kTimer) return;
  UpdateReading();
  // UpdateReading may have given up and cancelled the sheet, so the board's error is looked at
  // again before the view is redrawn.
  if (BoardToRead().Err().ErrNo() == 0) BlinkingPage::OnTimer(id);
}

bool ReadingPage::ReportReadError() {
  const dqErrResult& result = BoardToRead().Err();
  if (result.ErrNo() == 0) return false;
  GiveUp(result.ErrMsg());
  return true;
}

std::optional<std::uint16_t> ReadingPage::Convert(unsigned channel, unsigned range) {
  std::uint16_t code = 0;
  BoardToRead().AIn(channel, range, &code);
  // The error tells a failure, not the code: 0 is also a valid reading.
  if (ReportReadError()) return std::nullopt;
  return code;
}

std::optional<float> ReadingPage::Average(unsigned channel, unsigned range, unsigned samples) {
  // A float holds whole numbers exactly up to 16,777,216, so the sum of 16-bit codes is exact for
  // up to 256 samples (256 * 65535 = 16,776,960). `samples` must be at least 1, or the mean is 0 /
  // 0.
  float sum = 0;
  for (unsigned i = 0; i < samples; ++i) {
    const auto code = Convert(channel, range);
    if (!code) return std::nullopt;
    sum += *code;
  }
  return sum / static_cast<float>(samples);
}
