#include "usb_net_auto/channel_cal/channel_cal_pages.h"

#include <algorithm>
#include <utility>

#include "device_interface/converters.h"
#include "device_interface/log_stream.h"
#include "framework/bold_font.h"
#include "framework/configuration.h"
#include "framework/result_texts.h"
#include "platform/system/text.h"
#include "usb_net_auto/channel_cal/board_types.h"
#include "usb_net_auto/common/cal_time.h"
#include "usb_net_auto/common/step_results.h"
#include "usb_net_auto/ethernet/net_engines.h"
#include "usb_net_auto/hobrin/hobrin_k_engine.h"
#include "usb_net_auto/hobrin/hobrin_q_engine.h"
#include "usb_net_auto/older_usb/hobrin_m_engine.h"

namespace {

bool IsOneOf(int type, std::span<const int> types) { return std::ranges::count(types, type) > 0; }

}  // namespace

ChannelCalPage::ChannelCalPage(const dqComponentNode* node, int template_id, std::string caption)
    : EnginePage(node, template_id, std::move(caption), "A/D") {}

bool ChannelCalPage::OnInitDialog() {
  const bool result = EnginePage::OnInitDialog();
  SetBoldFont(*this, {kCalTimeText});
  GetProgressCtrl().SetStep(20);
  return result;
}

void ChannelCalPage::Calibrate() {
  const int type = Node->Board()->GetBoardType();
  const std::unique_ptr<ChannelEngine> engine = CreateEngine(type);
  if (engine == nullptr) {
    Item(kCalTimeText).SetText(kNoCalTimeText);
    ConcludeNothingToRun();
    Finish();
    return;
  }
  ShowCalTime(*engine);
  engine->Prepare();
  // References from a file that did not hold would be taken for the device's own.
  if (!engine->UpdateVRefs()) ResultCode = kStoreFailed;

  const int steps = std::ssize(engine->steps());
  DivideProgress(steps);
  ShowCancel();
  RunSteps(steps, [&](int step) { return RunStep(*engine, step); });
  read_failed_ = engine->read_failed() && ResultCode != kCalOk;
  Conclude([&] { return Store(*engine, type); });
  RestoreInputMode(*engine);
  CloseSource(*engine);
  Finish();
}

// Left differential, every program that reads the inputs single-ended would read pairs. A failed
// request that finds the input in its saved mode has nothing to put back.
// An input that did not report its mode as the run began has none to be given back: the -1 that
// it reported is no mode to request. A model whose inputs are single-ended alone lacks the setting,
// and where it still reports none and has refused no request, there is nothing to say; any other
// has the setting, and its read before the run failed.
void ChannelCalPage::RestoreInputMode(ChannelEngine& engine) {
  // What an input reports for a mode that it cannot tell.
  constexpr unsigned kUnknownMode = static_cast<unsigned>(-1);
  const bool saved = engine.saved_input_mode() != kUnknownMode;
  const int error = saved ? engine.RestoreInputMode() : dq::kNoError;
  if (saved && error == dq::kNoError) return;
  const unsigned mode = Node->Board()->AI()->GetSingleEnded();
  if (saved && mode == engine.saved_input_mode()) return;
  if (!saved && mode == kUnknownMode && !engine.input_mode_refused() && !engine.has_input_modes()) {
    return;
  }
  const std::string stays = mode == kUnknownMode ? "it is not known which mode the inputs stay in"
                            : mode == 0          ? "the inputs stay differential"
                            : mode == 1          ? "the inputs stay single-ended"
                                                 : sys::Format("the inputs stay in mode %u", mode);
  // A press of Cancel made while the run stored would close the message unread.
  HearLatePresses();
  ShowMessage(saved ? NotPutBackText(DeviceMessage(error), "The input mode", stays)
                    : sys::Format("The input mode could not be put back, as the device did not "
                                  "report it before the run: %s.",
                                  stays.c_str()));
}

// Left on a reference, the source drives the calibration output, and the inputs wired to it, with
// that voltage.
void ChannelCalPage::CloseSource(ChannelEngine& engine) {
  const int error = engine.CloseSource();
  if (error == dq::kNoError) return;
  HearLatePresses();
  ShowMessage(NotPutBackText(DeviceMessage(error), "The calibration source",
                             "the CAL output may still be switched to a reference"));
}

void ChannelCalPage::ShowFailureMessage() {
  if (read_failed_) return ShowTexts(kIncompleteText, kReadFailedText);
  if (IsDeviceError(ResultCode)) return ShowTexts(kIncompleteText, DeviceMessage(ResultCode));
  if (ResultCode == kScanTimedOut) return ShowTexts(kIncompleteText, kScanIncompleteText);
  EnginePage::ShowFailureMessage();
}

int ChannelCalPage::RunStep(ChannelEngine& engine, int step) {
  const char* kind = engine.StepKindText(step);
  const char* mode = engine.StepModeText(step);
  LogStepBanner();
  lout(kLogStep) << "Calibrating " << kind << " for " << mode << " inputs..." << endl;
  ShowStep(sys::Format("Calibrating %s corrections for \n%s inputs....", kind, mode));

  const int result = Perform([&] { return engine.CalibrateStep(step); });
  lout(kLogSummary) << mode << " " << kind << ": " << (result == kCalOk ? "SUCCESS" : "FAILURE")
                    << endl;
  if (result == kCalOk && !aborted_) PauseAfterStep();
  return result;
}

int ChannelCalPage::Store(ChannelEngine& engine, int type) {
  const bool written = engine.WriteADCCoefficients();
  NotifyBoard(type);  // Even a write that was cut short has changed some coefficients.
  if (!written || !engine.WriteCalTime()) return kStoreFailed;
  ShowCalTime(engine);
  return kCalOk;
}

void ChannelCalPage::ShowCalTime(ChannelEngine& engine) {
  Item(kCalTimeText).SetText(engine.ReadCalTime());
}

bool dqHobrinADCalPropertyPage::OnInitDialog() {
  const bool result = ChannelCalPage::OnInitDialog();
  Node->Board()->GetMfgSerialNo(0);
  return result;
}

std::unique_ptr<ChannelEngine> dqHobrinADCalPropertyPage::CreateEngine(int type) {
  if (type == board_type::kHobrinQ) return EngineFor<dqHobrinQCal, dqHobrinBoard>(*Node);
  if (type == board_type::kHobrinZunketA) return EngineFor<dqZunketACal, dqHobrinBoard>(*Node);
  if (IsOneOf(type, board_type::kHobrinK)) return EngineFor<dqHobrinKCal, dqHobrinBoard>(*Node);
  return nullptr;
}

void dqHobrinADCalPropertyPage::NotifyBoard(int type) {
  if (type == board_type::kHobrinQ) Node->Board()->AI()->ReloadCalCoefficients();
}

std::unique_ptr<ChannelEngine> voxNetADCalPropertyPage::CreateEngine(int type) {
  if (type == board_type::kLudremA) return EngineFor<voxLudremACal, voxNetBoard>(*Node);
  return nullptr;
}

void voxNetADCalPropertyPage::NotifyBoard(int type) {
  if (type == board_type::kLudremA) Node->Board()->AI()->ReloadCalCoefficients();
}

std::unique_ptr<ChannelEngine> dqUSBADCalPropertyPage::CreateEngine(int type) {
  if (type == board_type::kHobrinM) return EngineFor<dqHobrinMCal, dqUSBBoard>(*Node);
  if (IsOneOf(type, board_type::kOlderUsb)) return EngineFor<dqUSBBoardCal, dqUSBBoard>(*Node);
  return nullptr;
}

void dqUSBADCalPropertyPage::NotifyBoard(int /*type*/) {
  Node->Board()->AI()->ReloadCalCoefficients();
}
