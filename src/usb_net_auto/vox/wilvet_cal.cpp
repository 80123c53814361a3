/*
 * Lists ranges and steps for devices that calibrate themselves, and passes each step on to the
 * board's input or output. PrepareAI adds one step for each range, PrepareAO one for each output
 * channel, and the step methods look their range or channel up by step number. The second engine
 * reuses all of this with one more range and its own output classes.
 */
#include "usb_net_auto/vox/wilvet_cal.h"

#include <utility>

#include "platform/system/clock.h"
#include "platform/ui/window.h"

voWilvetACal::voWilvetACal(UsbDevice device, DQDelay* delay)
    : voUSBBoardCal(std::move(device), delay) {
  CalTimeAddr = 0xFE0;
  VRefAddr = 0;
  // A virtual call would not reach a derived class from here, so voxWilvetBCal builds its list
  // again in its own constructor.
  voWilvetACal::BuildRangeList();
}

int voWilvetACal::CalibrateStep(int step) {
  return static_cast<int>(Board->AI()->Calibrate(StepRange(step)));
}

int voWilvetACal::CalibrateAOStep(int step) {
  dqAO* output = Output();
  // PrepareAO counts the channels of an output of any class, so a step can arrive here without one
  // of the model's own.
  if (output == nullptr) return dq::kErrNotSupported;
  return static_cast<int>(output->Calibrate(StepChannel(step)));
}

int voWilvetACal::PrepareAI() {
  constexpr std::uint32_t kRecoveryMs = 250;
  BuildStepList();
  const ui::WaitCursor cursor;
  Board->AI()->Calibrate(dq::kEveryRange);  // The steps repeat it range by range, and report.
  sys::Sleep(kRecoveryMs);
  return ReadVRefs();
}

void voWilvetACal::PrepareAO() {
  const int channels = Board->AO() != nullptr ? static_cast<int>(Board->AO()->NumChans()) : 0;
  for (int channel = 0; channel < channels; ++channel) AddStep({dq::kBip10Volts, channel});
}

std::string voWilvetACal::RangeText(int range) const {
  return range == dq::kThermocoupleRange ? "Thermocouple" : AIRange::RangeText(range);
}

void voWilvetACal::BuildRangeList() {
  Ranges = {dq::kBip10Volts,    dq::kBip5Volts,     dq::kBip2_5Volts,
            dq::kBip1_25Volts,  dq::kBip0_625Volts, dq::kBip0_312Volts,
            dq::kBip0_156Volts, dq::kBip0_078Volts, dq::kThermocoupleRange};
}

void voWilvetACal::BuildStepList() {
  constexpr std::int32_t kWholeDevice = -1;
  for (const std::int32_t range : Ranges) AddStep({range, kWholeDevice});
}

dqAO* voWilvetACal::Output() const { return dynamic_cast<voAOWilvetA*>(Board->AO()); }

voxWilvetBCal::voxWilvetBCal(UsbDevice device, DQDelay* delay)
    : voWilvetACal(std::move(device), delay) {
  BuildRangeList();
}

void voxWilvetBCal::BuildRangeList() {
  voWilvetACal::BuildRangeList();
  // The base assigns its nine ranges afresh, so a second call does not pile them up; this one
  // makes ten and is calibrated first.
  Ranges.insert(Ranges.begin(), dq::kBip20Volts);
}

dqAO* voxWilvetBCal::Output() const {
  if (device().is_vox) return dynamic_cast<voxAOWilvetB*>(Board->AO());
  return dynamic_cast<voAOWilvetB*>(Board->AO());
}
