/*
 * Runs a calibration behind a progress dialog: it picks an engine by the board's type number, has
 * it prepare its steps, runs them one by one and turns the outcome into text. Calibrate is the
 * path that the pages share; each page supplies the engine, the preparation and what follows a
 * pass. The Side given at construction decides whether a step goes to the input or the output
 * method. RunStep leaves the range and the kind of failure in members, and the failure text is
 * chosen from them after the steps have ended.
 */
#include "usb_net_auto/vox/progress_pages.h"

#include <utility>

#include "device_interface/log_stream.h"
#include "framework/bold_font.h"
#include "framework/configuration.h"
#include "framework/result_texts.h"
#include "platform/system/text.h"
#include "usb_net_auto/common/step_results.h"
#include "usb_net_auto/vox/wilvet_cal.h"
#include "usb_net_auto/vox/zunket_cal.h"

namespace {

// These are compared with what GetBoardType returns, so the numbers must stay as they are.
enum BoardType {
  kZunketB153 = 153,
  kZunketB189 = 189,
  kWilvetB = 208,
  kWilvetBWithOutputs = 209,
  kZunketA = 212,
  kWilvetA = 253,
  kWilvetAWithOutputs = 254,
};

// The models that exist in both generations.
template <class Device>
std::unique_ptr<voxUSBBoardCal> InputEngineFor(const dqComponentNode& node, int board_type) {
  switch (board_type) {
    case kZunketB153:
    case kZunketB189:
      return EnginePage::EngineFor<voxZunketBCal, Device>(node);
    case kWilvetB:
    case kWilvetBWithOutputs:
      return EnginePage::EngineFor<voxWilvetBCal, Device>(node);
    case kZunketA:
      return EnginePage::EngineFor<voxZunketACal, Device>(node);
    default:
      return nullptr;
  }
}

// `range` names the range of the step that failed.
std::string ReasonText(std::int32_t result, const std::string& range) {
  // Only the low byte selects a text, so 0x1234 is matched as 0x34; the default hands on the whole
  // value.
  switch (result & 0xFF) {
    case kNoUsableReading:
      return "Input readings failed to converge.";
    case kScanTimedOut:
      return kScanIncompleteText;
    case kNoNegativeReference:
      return sys::Format(
          "No stored reference below 0 V for the %s range. Its correction is left as it was.",
          range.c_str());
    case kStoreFailed:  // No reason here, only the low byte of an error number.
      return kNoConvergenceText;
    case kEepromWriteFailed:
      return "Error in writing to EEPROM memory.";
    case kEepromReadFailed:
      return kReadFailedText;
    case kImplausibleReference:
      return "The device's stored reference voltages are implausible. Nothing was stored.";
    default:
      return FailureText(result);
  }
}

}  // namespace

// The base is constructed before side_, so it takes the converter's name from the parameter.
UsbProgressPage::UsbProgressPage(const dqComponentNode* node, int template_id, std::string caption,
                                 Side side)
    : EnginePage(node, template_id, std::move(caption), side.converter), side_(side) {
  first_tick_delay_ms_ = 750;
}

void UsbProgressPage::Calibrate() {
  const Engine engine = CreateEngine(Node->Board()->GetBoardType());
  const TabIt scope(LogScope());
  // This must come before the step count is read: PrepareAO of the Wilvet engines, for one, is
  // what adds their output steps.
  if (engine) Prepare(*engine);

  // An engine can still have no steps, as when a Wilvet board has no analog output. That ends like
  // a board without an engine.
  if (engine && engine->StepCount() > 0) {
    DivideProgress(engine->StepCount());
    ShowCancel();
    RunSteps(engine->StepCount(), [&](int step) { return RunStep(*engine, step); });
    Conclude([&] { return AfterPass(*engine); });
    // Taken before the calibration output is closed, so a failure to close it is shown but does
    // not change the run's result.
    RunResult = ResultCode;
    CloseCalOutput(*engine);
  } else {
    ConcludeNothingToRun();
    RunResult = dq::kErrNotSupported;
  }
  FinishAndClose();
}

std::int32_t UsbProgressPage::RunStep(voxUSBBoardCal& engine, int step) {
  LogStepBanner();
  const int channel = engine.StepChannel(step);
  const std::string range = engine.RangeText(engine.StepRange(step));
  // Kept for ReasonText, which is called when the step itself is no longer at hand.
  step_range_ = range;
  // A negative channel marks a step for the whole device, as the Wilvet input steps have with -1;
  // the text then names no channel.
  ShowStep(channel >= 0 ? sys::Format("Calibrating channel %d corrections for \n%s %s range....",
                                      channel, range.c_str(), side_.noun)
                        : sys::Format("Calibrating channel corrections for \n%s %s range....",
                                      range.c_str(), side_.noun));

  // The member pointer still dispatches virtually, so the engine's own override runs.
  const std::int32_t result = Perform([&] { return (engine.*side_.calibrate_step)(step); });
  // Tells an error number of the device library from a reason code, since each needs its own table
  // of texts. Testing for kCalOk first keeps a pass from counting as a failed call.
  failed_call_ = result != kCalOk && result == engine.failed_call_error();
  if (result == kCalOk && !aborted_ && Node->ShowCalibrationDialogs()) PauseAfterStep();
  return result;
}

void UsbProgressPage::CloseCalOutput(voxUSBBoardCal& engine) {
  const int error = engine.CloseCalOutput();
  if (error == dq::kNoError) return;
  HearLatePresses();
  ShowMessage(NotPutBackText(DeviceMessage(error), "The calibration output",
                             "it may still be switched to a reference"));
}

void UsbProgressPage::ShowSuccessMessage() {
  ShowTexts(
      "Calibration Complete...\n\n"
      "All programs will now automatically apply this calibration.",
      "");
}

void UsbProgressPage::ShowFailureMessage() {
  if (failed_call_) return ShowTexts(kIncompleteText, DeviceMessage(ResultCode));
  ShowTexts(kIncompleteText, ReasonText(ResultCode, step_range_));
}

voxUSBADCalPropertyPage::voxUSBADCalPropertyPage(const dqComponentNode* node, int template_id,
                                                 std::string caption)
    : UsbProgressPage(node, template_id, std::move(caption),
                      {"A/D", "input", &voxUSBBoardCal::CalibrateStep}) {}

bool voxUSBADCalPropertyPage::OnInitDialog() {
  const bool result = UsbProgressPage::OnInitDialog();
  SetBoldFont(*this, {kCalTimeText});
  return result;
}

// The stored time is shown before the run can replace it.
void voxUSBADCalPropertyPage::Prepare(voxUSBBoardCal& engine) {
  Item(kCalTimeText).SetText(engine.ReadCalTime());
  engine.PrepareAI();
  engine.BeginAI();
}

std::int32_t voxUSBADCalPropertyPage::AfterPass(voxUSBBoardCal& engine) {
  if (!engine.WriteCalTime()) return kEepromWriteFailed;
  engine.EndAI();
  // Read through the engine again, so that the dialog shows the time that was stored.
  Item(kCalTimeText).SetText(engine.ReadCalTime());
  return kCalOk;
}

UsbProgressPage::Engine voxUSBADCalPropertyPage::CreateEngine(int board_type) const {
  return InputEngineFor<voxUSBBoard>(*Node, board_type);
}

// Types 253 and 254 are taken first, because InputEngineFor gives null for them.
UsbProgressPage::Engine voUSBADCalPropertyPage::CreateEngine(int board_type) const {
  if (board_type == kWilvetA || board_type == kWilvetAWithOutputs) {
    return EngineFor<voWilvetACal, voUSBBoard>(*Node);
  }
  return InputEngineFor<voUSBBoard>(*Node, board_type);
}

// The outputs keep the base's AfterPass, which only returns kCalOk, so a pass here writes no
// calibration time.
voxUSBDACalPropertyPage::voxUSBDACalPropertyPage(const dqComponentNode* node, int template_id,
                                                 std::string caption)
    : UsbProgressPage(node, template_id, std::move(caption),
                      {"D/A", "output", &voxUSBBoardCal::CalibrateAOStep}) {}

// Type 208 gets null like any other board without outputs to calibrate, and its run ends as not
// supported.
UsbProgressPage::Engine voxUSBDACalPropertyPage::CreateEngine(int board_type) const {
  if (board_type == kWilvetBWithOutputs) return EngineFor<voxWilvetBCal, voxUSBBoard>(*Node);
  return nullptr;
}

UsbProgressPage::Engine voUSBDACalPropertyPage::CreateEngine(int board_type) const {
  // voWilvetBCal is another name for voxWilvetBCal; the device class given with it tells the
  // engine its generation.
  if (board_type == kWilvetBWithOutputs) return EngineFor<voWilvetBCal, voUSBBoard>(*Node);
  if (board_type == kWilvetAWithOutputs) return EngineFor<voWilvetACal, voUSBBoard>(*Node);
  return nullptr;
}
