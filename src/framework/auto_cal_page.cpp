#include "framework/auto_cal_page.h"

#include <algorithm>
#include <utility>

#include "framework/bold_font.h"
#include "platform/system/clock.h"
#include "platform/ui/message_loop.h"
#include "resources/templates.h"

namespace {

constexpr unsigned kStartTimer = 1;
constexpr std::uint32_t kQuickStartMs = 500;
constexpr std::uint32_t kDoubleClickMs = 500;  // The longest that a person sets.

}  // namespace

dqAutoCalPropertyPage::dqAutoCalPropertyPage(const dqComponentNode* node, int template_id,
                                             std::string caption)
    : ui::Dialog(resources::Template(template_id)), Node(node), caption_(std::move(caption)) {}

void dqAutoCalPropertyPage::WaitMs(std::uint32_t milliseconds) {
  constexpr std::uint64_t kStepsBetweenLooks = 1000;
  sys::Clock& clock = sys::Use<sys::Clock>();
  constexpr std::uint64_t kLooksPerMs =
      std::chrono::milliseconds(1) / (sys::Clock::kSpinStep * kStepsBetweenLooks);
  // The difference stays right when the tick count wraps.
  const std::uint32_t start = clock.TickCount();
  for (std::uint32_t waited = 0; (waited = clock.TickCount() - start) < milliseconds;) {
    // All but the last millisecond in one stretch, which cannot reach the end: a tick count that
    // has moved on by whole milliseconds of spinning shows the same number of them.
    const std::uint64_t looks =
        std::max<std::uint64_t>((milliseconds - waited - 1) * kLooksPerMs, 1);
    clock.Spin(kStepsBetweenLooks * looks);
  }
}

bool dqAutoCalPropertyPage::OnInitDialog() {
  const bool result = ui::Dialog::OnInitDialog();
  SetBoldFont(*this, {kStatusText, ui::kOk, ui::kCancel});
  SetTitle(caption_);
  const ui::ProgressBar progress = GetProgressCtrl();
  progress.SetRange(0, 100);
  progress.SetStep(5);
  progress.SetPosition(0);
  Offer(ui::kOk, false);
  Offer(ui::kCancel, false);
  SetTimer(kStartTimer, Node->ShowCalibrationDialogs() ? first_tick_delay_ms_ : kQuickStartMs);
  return result;
}

void dqAutoCalPropertyPage::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kStatusText, status_text_);
}

void dqAutoCalPropertyPage::OnTimer(unsigned id) {
  // A run started underneath the quit question could not hear the answer until it had stored.
  if (id != kStartTimer || asking_) return;
  KillTimer(kStartTimer);
  Calibrate();
}

void dqAutoCalPropertyPage::OnOK() {
  aborted_ = true;
  ui::Dialog::OnOK();
}

void dqAutoCalPropertyPage::OnCancel() {
  if (hearing_late_presses_) {
    ++late_presses_;
    return;
  }
  if (!finished_) {
    asking_ = true;
    const int answer =
        ShowMessage("    Calibration in Progress...        \n\n    Do you wish to quit?", {},
                    ui::Buttons::kYesNo, ui::Icon::kExclamation);
    asking_ = false;
    if (answer != ui::kYes) return;
  }
  aborted_ = true;
  ui::Dialog::OnCancel();
}

void dqAutoCalPropertyPage::ShowCancel() { Offer(ui::kCancel, true); }

void dqAutoCalPropertyPage::HearLatePresses() {
  // A press that came while the run was busy waits in the queue, and would land on the OK that
  // takes Cancel's place, or be read by a message box. So Cancel hears presses until none has come
  // for as long as the second press of a double click takes.
  hearing_late_presses_ = true;
  ui::DispatchInput();
  for (int heard = 0; late_presses_ != heard;) {
    heard = late_presses_;
    WaitMs(kDoubleClickMs);
    ui::DispatchInput();
  }
  hearing_late_presses_ = false;
}

void dqAutoCalPropertyPage::Finish() {
  HearLatePresses();
  Offer(ui::kCancel, false);
  Offer(ui::kOk, true);
  finished_ = true;
  Item(ui::kOk).Focus();
}

void dqAutoCalPropertyPage::Offer(int button, bool offered) {
  Item(button).Show(offered);
  Item(button).Enable(offered);
}
