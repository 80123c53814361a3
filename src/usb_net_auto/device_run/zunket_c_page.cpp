#include "usb_net_auto/device_run/zunket_c_page.h"

#include <utility>

#include "framework/cal_method.h"
#include "platform/system/clock.h"

voZunketCCalPropertyPage::voZunketCCalPropertyPage(const dqComponentNode* node, int template_id,
                                                   std::string title, int part)
    : DeviceRunDialog(node, template_id, std::move(title)), part_(part) {}

void voZunketCCalPropertyPage::Calibrate() {
  if (part_ == dqCalMethod::kAnalogInput) {
    CalibrateAI();
  } else {
    CalibrateAO();
  }
}

void voZunketCCalPropertyPage::CalibrateAI() {
  static constexpr Step kSteps[] = {
      {"Calibrating +/- 10 Volt range", dq::kItemVoltCal, 0, dq::kBip10Volts},
      {"Calibrating +/- 5 Volt range", dq::kItemVoltCal, 0, dq::kBip5Volts},
      {"Calibrating +/- 2 Volt range", dq::kItemVoltCal, 0, dq::kBip2Volts},
      {"Calibrating +/- 1 Volt range", dq::kItemVoltCal, 0, dq::kBip1Volts},
  };
  Run(kSteps);
}

// The device measures its outputs on its widest input range.
void voZunketCCalPropertyPage::CalibrateAO() {
  static constexpr Step kSteps[] = {
      {"Calibrating A/D +/- 10 Volt range", dq::kItemVoltCal, 0, dq::kBip10Volts, true},
      {"Calibrating D/A channel 0", dq::kItemOutputCal, 0, 0},
      {"Calibrating D/A channel 1", dq::kItemOutputCal, 1, 0},
  };
  Run(kSteps);
}

void voZunketCCalPropertyPage::Run(std::span<const Step> steps) {
  constexpr int kProgressStep = 10;
  const BlockingRun run(*this, static_cast<int>(steps.size() + 1) * kProgressStep, kProgressStep);
  StepProgress();
  sys::Sleep(kPauseMs);
  const Step* failed_input = nullptr;
  int input_error = dq::kNoError;
  for (const Step& step : steps) {
    ShowStatus(step.text);
    const int error = WriteItem(step.item, step.value, step.device);
    if (error != dq::kNoError && !step.may_fail) {
      // A failed output ends the run, and the input that measured it may be wrong too.
      const std::string too = failed_input == nullptr
                                  ? ""
                                  : "\n" + std::string(failed_input->text) + " failed as well.";
      return ReportError(step, error, too);
    }
    if (error != dq::kNoError && failed_input == nullptr) {
      failed_input = &step;
      input_error = error;
    }
    StepProgress();
  }
  if (failed_input == nullptr) return ShowStatus("Calibration done.");
  // The outputs are measured with the input, so they are only as right as it is.
  ReportError(*failed_input, input_error,
              "\nThe outputs were calibrated against the input as it was.");
}

void voZunketCCalPropertyPage::ReportError(const Step& step, int error,
                                           const std::string& more) const {
  if (error < dq::kErrSelfCalOffset || error > dq::kErrSelfCalStore) {
    return ShowStatus(step.text + std::string(" failed.") + more);
  }
  // The device's own reasons do not name the step, so its text stays long enough to be read.
  constexpr std::uint32_t kReadingTimeMs = 500;
  ShowStatus(step.text);
  sys::Sleep(kReadingTimeMs);
  char message[dq::kErrMsgSize] = {};
  dqGetErrMsg(error, message);
  ShowStatus(message + more);
}
