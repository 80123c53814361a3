#include "usb_net_auto/device_run/wilvet_rx_page.h"

#include "device_interface/board.h"

namespace {

constexpr char kCancelledText[] = "Calibration canceled.";

}  // namespace

void dqWilvetRXCalPropertyPage::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Check(kTemperatureBox, temperature_chosen_);
  exchange.Check(kVoltageBox, voltage_chosen_);
}

void dqWilvetRXCalPropertyPage::OnClicked(int id) {
  if (id == kTemperatureBox || id == kVoltageBox) return OnPhaseBoxClicked();
  if (id == kCancelCalibrationButton) return OnCancelCalibration();
  DeviceRunDialog::OnClicked(id);
}

// Escape gets here even while the close box is grey.
void dqWilvetRXCalPropertyPage::OnCancel() {
  if (!running_) DeviceRunDialog::OnCancel();
}

void dqWilvetRXCalPropertyPage::OnPhaseBoxClicked() {
  UpdateData(ui::Transfer::kFromControls);
  Item(kCalibrateButton).Enable(temperature_chosen_ || voltage_chosen_);
}

void dqWilvetRXCalPropertyPage::OnCancelCalibration() {
  constexpr int kStop = 255;  // Through the voltage item, whichever phase runs.
  const int answer = ShowMessage("Are you sure you want to cancel the calibration?",
                                 Node->BoardName().str(), ui::Buttons::kYesNo, ui::Icon::kQuestion);
  if (answer != ui::kYes) return;
  WriteItem(dq::kItemVoltCal, kStop);
  cancelled_ = true;
}

void dqWilvetRXCalPropertyPage::Calibrate() {
  cancelled_ = false;
  int temperature_steps = 0;
  int voltage_steps = 0;
  ReadItem(dq::kItemTempCalSteps, temperature_steps);
  ReadItem(dq::kItemVoltCalSteps, voltage_steps);
  ResetProgress(
      (temperature_chosen_ ? temperature_steps : 0) + (voltage_chosen_ ? voltage_steps : 0),
      /*step=*/1);
  SetRunning(true);
  ShowStatus(kInProgressText);
  Node->Board()->GetMfgSerialNo(0);

  const bool ok = !temperature_chosen_ || RunTempCal(temperature_steps);
  if (voltage_chosen_ && ok) {
    // The temperature phase may have finished before the device heard of the cancel.
    if (cancelled_) {
      ShowStatus(kCancelledText);
    } else {
      RunVoltCal(voltage_steps);
    }
  }
  SetRunning(false);
  Enable(true);
}

bool dqWilvetRXCalPropertyPage::RunTempCal(int steps) {
  return RunPhase(kTemperaturePhase, 0, steps);
}

bool dqWilvetRXCalPropertyPage::RunVoltCal(int steps) {
  return RunPhase(kVoltagePhase, Progress(kProgressBar).Position(), steps);
}

bool dqWilvetRXCalPropertyPage::RunPhase(const Phase& phase, int progress_start, int steps) {
  const Polling polling{.is_failure = [](int status) { return (status & kFailedBit) != 0; },
                        .pause_ms = kPauseMs,
                        .pump_messages = true,
                        .progress_start = progress_start};
  int status = 0;
  if (StartPhase(phase) && AwaitPhase(phase, polling, status) &&
      Node->Board()->Err().ErrNo() == dq::kNoError) {
    ShowStatus(phase.done);
    Progress(kProgressBar).SetPosition(progress_start + steps);
    return true;
  }
  ShowStatus(cancelled_ ? kCancelledText : phase.failed);
  return false;
}

void dqWilvetRXCalPropertyPage::SetRunning(bool running) {
  running_ = running;
  Item(kCancelCalibrationButton).Show(running);
  Item(kCalibrateButton).Show(!running);
  for (const int id : {ui::kOk, kTemperatureBox, kVoltageBox}) Item(id).Enable(!running);
  EnableClose(!running);
}
