#include "usb_net_auto/device_run/device_run_dialog.h"

#include <chrono>
#include <utility>

#include "device_interface/board.h"
#include "framework/message_pump.h"
#include "platform/system/clock.h"
#include "resources/templates.h"

DeviceRunDialog::DeviceRunDialog(const dqComponentNode* node, int template_id, std::string title)
    : ui::Dialog(resources::Template(template_id)), Node(node), title_(std::move(title)) {}

DeviceRunDialog::BlockingRun::BlockingRun(DeviceRunDialog& dialog, int progress_range,
                                          int progress_step)
    : dialog_(dialog) {
  dialog_.Enable(false);
  dialog_.ResetProgress(progress_range, progress_step);
  dialog_.Item(kCalibrateButton).Enable(false);
  dialog_.ShowStatus(kInProgressText);
}

DeviceRunDialog::BlockingRun::~BlockingRun() {
  dialog_.Item(kCalibrateButton).Enable(true);
  dialog_.Enable(true);
}

bool DeviceRunDialog::OnInitDialog() {
  const bool result = ui::Dialog::OnInitDialog();
  SetTitle(title_);
  return result;
}

void DeviceRunDialog::OnClicked(int id) {
  if (id == kCalibrateButton) Calibrate();
}

void DeviceRunDialog::ResetProgress(int range, int step) const {
  const ui::ProgressBar progress = Progress(kProgressBar);
  progress.SetRange(0, range);
  progress.SetPosition(0);
  progress.SetStep(step);
}

int DeviceRunDialog::WriteItem(int item, int value, int device) const {
  return dqSetConfig(dq::kBoardInfo, Node->Board()->UserNum(), device, item, value);
}

int DeviceRunDialog::ReadItem(int item, int& value) const {
  return dqGetConfig(dq::kBoardInfo, Node->Board()->UserNum(), 0, item, &value);
}

void DeviceRunDialog::RunSingleCall(const std::function<int()>& call) const {
  constexpr int kStepsAfterCall = 9;
  sys::Sleep(kPauseMs);
  StepProgress();
  if (call() != dq::kNoError) return ShowStatus(kFailedText);
  for (int i = 0; i < kStepsAfterCall; ++i) {
    sys::Sleep(kPauseMs);
    StepProgress();
  }
  ShowStatus("Calibration Done.");
}

bool DeviceRunDialog::StartPhase(const Phase& phase) const {
  constexpr int kStart = 1;
  if (WriteItem(phase.item, kStart) != dq::kNoError) return false;
  ShowStatus(phase.running);
  return true;
}

bool DeviceRunDialog::AwaitPhase(const Phase& phase, const Polling& polling, int& status) const {
  constexpr std::chrono::minutes kLongestPhase{30};
  sys::Clock& clock = sys::Use<sys::Clock>();
  const auto deadline = clock.Elapsed() + kLongestPhase;
  do {
    if (polling.pause_ms > 0) clock.Sleep(polling.pause_ms);
    if (ReadItem(phase.item, status) != dq::kNoError) return false;
    // Decided before the pump: the device may well finish while a question waits for its answer.
    if (status > 0 && clock.Elapsed() >= deadline) status = kFailedBit;
    if (status > 0 && (status & kFailedBit) == 0) {
      Progress(kProgressBar).SetPosition(polling.progress_start + (status & ~kRunningBit));
    }
    if (polling.pump_messages) PumpWaitingMessages();
  } while (status > 0 && !polling.is_failure(status));
  return (status & kFailedBit) == 0;
}
