#include "usb_net_auto/device_run/temperature_pages.h"

#include <algorithm>

#include "device_interface/board.h"

namespace {

constexpr unsigned kStartTimer = 1;
constexpr std::uint32_t kStartDelayMs = 500;

// The board types that have voltage channels too, and the steps that they report.
constexpr int kTwoPhaseTypes[] = {187, 188};
constexpr int kTemperatureSteps = 11;
constexpr int kVoltageSteps = 42;

}  // namespace

bool dqHobrinUCalPropertyPage::OnInitDialog() {
  const bool result = DeviceRunDialog::OnInitDialog();
  const bool user_starts = Node->ShowCalibrationDialogs();
  Item(kCalibrateButton).Enable(user_starts);
  if (!user_starts) SetTimer(kStartTimer, kStartDelayMs);
  return result;
}

void dqHobrinUCalPropertyPage::OnTimer(unsigned id) {
  if (id != kStartTimer) return;
  KillTimer(kStartTimer);
  OnCalibrate();
  if (!Node->ShowCalibrationDialogs()) EndDialog(0);
}

void dqHobrinUCalPropertyPage::OnCalibrate() {
  if (std::ranges::count(kTwoPhaseTypes, Node->BoardType()) > 0) {
    RunTempAndVoltCal();
  } else {
    RunDeviceCal();
  }
}

void dqHobrinUCalPropertyPage::RunDeviceCal() {
  constexpr int kRunToTheEnd = 0;
  const BlockingRun run(*this, /*progress_range=*/100, /*progress_step=*/10);
  Node->Board()->GetMfgSerialNo(0);
  RunSingleCall([this] { return WriteItem(dq::kItemTempCal, kRunToTheEnd); });
}

void dqHobrinUCalPropertyPage::RunTempAndVoltCal() {
  const BlockingRun run(*this, kTemperatureSteps + kVoltageSteps, /*progress_step=*/1);
  Node->Board()->GetMfgSerialNo(0);
  // These devices may go on stepping with the failure bit set; alone it marks the end.
  const auto is_failure = [](int status) { return status == kFailedBit; };
  int status = 0;

  if (!StartPhase(kTemperaturePhase)) return ShowStatus(kFailedText);
  if (AwaitPhase(kTemperaturePhase, {is_failure}, status)) {
    ShowStatus(kTemperaturePhase.done);
  } else {
    ShowStatus(kTemperaturePhase.failed);
    const int answer = ShowMessage(
        "    Temperature channels calibration Failed.       \n\n"
        "    Do you wish to calibrate voltage channels?",
        {}, ui::Buttons::kYesNo, ui::Icon::kExclamation);
    if (answer != ui::kYes) return;
  }

  const Polling polling{
      .is_failure = is_failure, .pause_ms = kPauseMs, .progress_start = kTemperatureSteps};
  const bool done = StartPhase(kVoltagePhase) && AwaitPhase(kVoltagePhase, polling, status);
  ShowStatus(done ? kVoltagePhase.done : kVoltagePhase.failed);
}
