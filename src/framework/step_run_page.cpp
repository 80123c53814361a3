/*
 * Runs an automatic calibration as a list of steps and shows its progress and outcome. RunSteps
 * leaves the first failure in ResultCode, or a quit message sets aborted_; Conclude reads both to
 * decide whether to store. FinishAndClose comes last and may close the dialog.
 */
#include "framework/step_run_page.h"

#include <algorithm>

#include "device_interface/log_stream.h"
#include "framework/bold_font.h"
#include "framework/message_pump.h"
#include "framework/result_texts.h"

namespace {

void LogOutcome(bool passed) {
  lout(kLogSummary) << "Calibration Complete: " << (passed ? "PASS" : "FAIL") << endl;
}

}  // namespace

bool StepRunPage::OnInitDialog() {
  const bool result = dqAutoCalPropertyPage::OnInitDialog();
  SetBoldFont(*this, {kStepText});
  return result;
}

void StepRunPage::DoDataExchange(ui::DataExchange& exchange) {
  dqAutoCalPropertyPage::DoDataExchange(exchange);
  exchange.Text(kStepText, StepText);
}

void StepRunPage::ShowSuccessMessage() { ShowTexts(kSuccessText, ""); }

void StepRunPage::ShowFailureMessage() { ShowTexts(kIncompleteText, FailureText(ResultCode)); }

void StepRunPage::DivideProgress(int count) {
  // The range is a multiple of the whole-number step, so the last step fills the bar exactly: 3
  // steps of 33 end at 99. Above 100 steps, each counts 1.
  const int step = std::max(100 / count, 1);
  const ui::ProgressBar progress = GetProgressCtrl();
  progress.SetRange(0, count * step);
  progress.SetStep(step);
  progress.SetPosition(0);
}

void StepRunPage::ShowStep(const std::string& text) { ShowTexts(status_text_, text); }

void StepRunPage::ShowTexts(const std::string& status, const std::string& step) {
  status_text_ = status;
  StepText = step;
  // Copies the members to the controls, so both must be set first.
  UpdateData(ui::Transfer::kToControls);
}

void StepRunPage::LogStepBanner() {
  const std::string asterisks(60, '*');
  lout(kLogStep) << asterisks << endl;
  lout(kLogStep) << asterisks << endl;
}

void StepRunPage::RunSteps(int count, const std::function<std::int32_t(int)>& step,
                           const std::function<void(int)>& after_pump) {
  for (int i = 0; i < count && !aborted_ && ResultCode == kCalOk; ++i) {
    ResultCode = step(i);
    // The pump stands before the test of after_pump, so messages are handled even when no callback
    // was given. A failed step skips both.
    if (ResultCode == kCalOk && PumpBetweenSteps() && after_pump) after_pump(i);
  }
}

bool StepRunPage::PumpBetweenSteps() {
  const bool quit = !PumpWaitingMessages();
  if (quit) aborted_ = true;
  return !quit;
}

StepRunPage::Ending StepRunPage::Conclude(const std::function<std::int32_t()>& store) {
  if (aborted_) {
    lout(kLogSummary) << "Calibration: CANCELLED" << endl;
    // Clears any failure code, so that a cancelled run does not look like a failed one.
    ResultCode = kCalOk;
    return Ending::kCancelled;
  }
  // The store's result replaces ResultCode, so a failed store takes the same path as a failed step
  // and shows its own reason.
  if (ResultCode == kCalOk) ResultCode = store();
  const bool passed = ResultCode == kCalOk;
  if (passed) {
    ShowSuccessMessage();
  } else {
    ShowFailureMessage();
  }
  LogOutcome(passed);
  return passed ? Ending::kPassed : Ending::kFailed;
}

void StepRunPage::ConcludeNothingToRun() {
  // The step line stays empty because no step ran that could give a reason.
  ShowTexts(kIncompleteText, "");
  LogOutcome(false);
}

void StepRunPage::FinishAndClose() {
  Finish();
  if (!aborted_ && !CancelCameLate() && !Node->ShowCalibrationDialogs()) EndDialog(0);
}
