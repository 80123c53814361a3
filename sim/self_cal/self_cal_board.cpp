/*
 * Plays the firmware of a self-calibrating device. Item writes and converter calls pass through
 * Receive, and a calibration ends in Correct, which measures a part's hidden error and stores the
 * rounded result. Blocking requests sleep and then correct before they return. A phase just notes
 * its start, and later item reads and writes move it on through AdvancePhase, so without them its
 * corrections are not stored. Both ways share the parts, the injected faults and the random
 * source.
 */
#include "sim/self_cal/self_cal_board.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "device_interface/device_library.h"
#include "platform/system/clock.h"
#include "platform/system/text.h"

namespace sim {
namespace {

using Items = SelfCalModel::Items;

// Correct takes this id for every part of a circuit, so dq::kEveryRange passed to CalibrateInput
// corrects all ranges at once.
constexpr int kAll = dq::kEveryRange;
// Or-ed with the step while a phase runs; a status of 0 means that it ended well.
constexpr int kRunning = 0x40;
constexpr int kFailed = 0x80;

constexpr std::uint32_t kRoundTripMs = 10;
constexpr std::uint32_t kBlockingCallMs = 3000;
constexpr std::uint32_t kTimeOutMs = 60'000;  // After which the device library gives up a call.
constexpr std::chrono::seconds kTemperaturePhase{8};
constexpr std::chrono::seconds kVoltagePhase{4};

// What one step of a correction is worth. Beside temperature channels, a voltage channel's error
// counts as that of a thermocouple connected to it.
double StepSize(Section section) {
  constexpr double kDegrees = 0.02;
  constexpr double kCounts = 1;
  return section == Section::kInput || section == Section::kOutput ? kCounts : kDegrees;
}

std::chrono::nanoseconds Now() { return sys::Use<sys::Clock>().Elapsed(); }

}  // namespace

SelfCalBoard::SelfCalBoard(SelfCalModel model, std::uint32_t seed)
    : model_(std::move(model)), random_(seed) {
  // The order of these calls is the order of the words in Stored(). StoredRecords and Restore walk
  // the same vector, so bytes saved under one order cannot be restored under another.
  const auto add = [this](Circuit circuit, int id) { parts_.push_back({circuit, id, 0}); };
  if (model_.temperature) add(Circuit::kTemperature, 0);
  for (const int range : model_.ranges) add(Circuit::kRange, range);
  for (int channel = 0; channel < model_.outputs; ++channel) add(Circuit::kOutput, channel);
  // Any two errors lie apart by twice the widest limit, so that no part's correction takes out
  // another's.
  constexpr double kStepsApart = 4;
  // Twelve parts get slots of 2 * 180 / 12 = 30 steps, well over the gap of 4; more than 90 parts
  // would make ErrorsApart throw. With 20 steps as the least size, each part of a new device
  // starts beyond the limit of 1 or 2 steps.
  const std::vector<double> errors =
      random_.ErrorsApart(static_cast<int>(parts_.size()), 20, 200, kStepsApart);
  for (std::size_t i = 0; i < parts_.size(); ++i) parts_[i].error = errors[i];
}

int SelfCalBoard::WriteItem(int device, int item, int value) {
  const std::string index = device != 0 ? sys::Format("[%d]", device) : "";
  // A refused or failed request ends here, before a phase starts or a correction changes.
  if (const int error = Receive(sys::Format("%d%s=%d", item, index.c_str(), value))) return error;

  if (model_.items == Items::kPhases) return WritePhaseItem(item, value);
  if (model_.items == Items::kOneCall && item == dq::kItemTempCal && value == 0) {
    return RunToTheEnd(Circuit::kTemperature, kAll);
  }
  if (model_.items == Items::kPerRange) {
    // The value is the range itself, and Correct answers one that the model lacks with
    // kErrBadRange.
    if (item == dq::kItemVoltCal) return RunToTheEnd(Circuit::kRange, value);
    if (item == dq::kItemOutputCal && value == 0) return RunToTheEnd(Circuit::kOutput, device);
  }
  return dq::kErrUnknownItem;
}

int SelfCalBoard::ReadItem(int item, int& value) {
  sys::Sleep(kRoundTripMs);
  if (CallFails()) return dq::kErrNotResponding;
  if (model_.items != Items::kPhases) return dq::kErrUnknownItem;
  // Must come before the status is read; a phase whose time is up stores its corrections during
  // this very read.
  AdvancePhase();

  if (std::deque<int>& script = status_script[item]; !script.empty()) {
    value = script.front();
    if (script.size() > 1) script.pop_front();
    // The scripted word stands in for the real phase, which is dropped so that the next start is
    // not turned down as busy.
    phase_.reset();
  } else if (item == dq::kItemTempCal || item == dq::kItemVoltCal) {
    // An item that has had no phase reads as 0, like one whose phase ended well.
    value = status_[item];
  } else if (item == dq::kItemTempCalSteps) {
    value = model_.temperature_steps;
  } else if (item == dq::kItemVoltCalSteps) {
    value = model_.voltage_steps;
  } else {
    return dq::kErrUnknownItem;
  }
  return dq::kNoError;
}

int SelfCalBoard::CalibrateInput(int range) {
  const int error = Receive(sys::Format("AI(%d)", range));
  return error != dq::kNoError ? error : RunToTheEnd(Circuit::kRange, range);
}

int SelfCalBoard::CalibrateOutput(int channel) {
  const int error = Receive(sys::Format("AO(%d)", channel));
  return error != dq::kNoError ? error : RunToTheEnd(Circuit::kOutput, channel);
}

// Notes the request before it can fail, so `requests` holds failed and refused ones as well. The
// same text is the key into `refusals` and must match exactly.
int SelfCalBoard::Receive(const std::string& request) {
  sys::Sleep(kRoundTripMs);
  requests.push_back(request);
  if (CallFails()) return dq::kErrNotResponding;
  return refusals.contains(request) ? refusals[request] : dq::kNoError;
}

int SelfCalBoard::WritePhaseItem(int item, int value) {
  constexpr int kStart = 1;
  constexpr int kStop = 255;
  // A phase whose time is up has to finish first: otherwise a stop would mark it failed, and a
  // start would find the device busy.
  AdvancePhase();
  if (item == dq::kItemVoltCal && value == kStop) {
    // A stop through the voltage item ends a temperature phase as well, and leaves the corrections
    // as they were.
    if (phase_) status_[phase_->item] = kFailed;
    phase_.reset();
    return dq::kNoError;
  }
  if ((item != dq::kItemTempCal && item != dq::kItemVoltCal) || value != kStart) {
    return dq::kErrUnknownItem;
  }
  if (phase_) return dq::kErrNotResponding;  // It has one converter for both.
  phase_ = Phase{item, Now()};
  return dq::kNoError;
}

void SelfCalBoard::AdvancePhase() {
  if (!phase_) return;
  const bool temperature = phase_->item == dq::kItemTempCal;
  const int steps = temperature ? model_.temperature_steps : model_.voltage_steps;
  const auto duration = temperature ? kTemperaturePhase : kVoltagePhase;
  // Multiplies before it divides, to keep the fraction until the end: 1 s into a voltage phase of
  // 42 steps gives 42 / 4 = 10, so status 0x4A, and at 4 s step 42 ends the phase. A stuck device
  // stays at step 1.
  const int step = stuck_ ? 1 : static_cast<int>((Now() - phase_->started) * steps / duration);
  int& status = status_[phase_->item];
  if (step < steps) {
    status = kRunning | step;
    return;
  }
  const int error = Correct(temperature ? Circuit::kTemperature : Circuit::kRange, kAll);
  // The status word does not tell faults apart: whatever error Correct returns becomes 0x80.
  status = error == dq::kNoError ? 0 : kFailed;
  phase_.reset();
}

int SelfCalBoard::RunToTheEnd(Circuit circuit, int id) {
  // A stuck device costs the caller the full time-out, and nothing is corrected.
  sys::Sleep(stuck_ ? kTimeOutMs : kBlockingCallMs);
  return stuck_ ? dq::kErrNotResponding : Correct(circuit, id);
}

int SelfCalBoard::Correct(Circuit circuit, int id) {
  if (fault_error_ != dq::kNoError) return fault_error_;
  double meter_error = 0;
  // The meter's own leftover error goes into the output's correction. With the 10 V range still
  // off by 120 steps, an output error of 50 is stored as about 170 and leaves about -120, so that
  // range has to be calibrated first.
  if (circuit == Circuit::kOutput && MeasuresOutputsWithInput()) {
    const auto is_meter = [](const Part& part) {
      return part.circuit == Circuit::kRange && part.id == dq::kBip10Volts;
    };
    meter_error = std::ranges::find_if(parts_, is_meter)->residue();
  }

  // Stands unless a part matches, so an unknown channel or range is reported and changes nothing.
  int error = circuit == Circuit::kOutput ? dq::kErrBadChannel : dq::kErrBadRange;
  for (Part& part : parts_) {
    if (part.circuit != circuit || (id != kAll && part.id != id)) continue;
    const double measured = part.error + meter_error + random_.Uniform(-0.5, 0.5);
    part.correction = static_cast<std::int16_t>(std::lround(measured));
    error = dq::kNoError;
  }
  return error;
}

double SelfCalBoard::WorstError(Section section) const {
  double worst = 0;
  for (const Part& part : parts_) {
    // Whatever is not an output counts together, so temperature is judged by the voltage ranges
    // too. A residue of 30 steps is 30 counts for the input but 0.6 degrees for temperature.
    if ((part.circuit == Circuit::kOutput) == (section == Section::kOutput)) {
      worst = std::max(worst, std::abs(part.residue()));
    }
  }
  return worst * StepSize(section);
}

// Half a step of noise and half a step of rounding; as much again where the input is the meter.
double SelfCalBoard::Limit(Section section) const {
  return (section == Section::kOutput && MeasuresOutputsWithInput() ? 2 : 1) * StepSize(section);
}

std::vector<std::uint8_t> SelfCalBoard::Stored() const {
  std::vector<std::uint8_t> bytes;
  for (const Part& part : parts_) {
    // Low byte first, in two's complement: -2 becomes FE FF, which Restore joins to 0xFFFE and
    // casts back to -2.
    bytes.push_back(static_cast<std::uint8_t>(part.correction));
    bytes.push_back(static_cast<std::uint8_t>(part.correction >> 8));
  }
  return bytes;
}

std::vector<StoredRecord> SelfCalBoard::StoredRecords(Section section) const {
  // Stored() is virtual and may put other bytes before the corrections, so the place is counted
  // back from its end.
  auto place = static_cast<unsigned>(Stored().size() - 2 * parts_.size());
  std::vector<StoredRecord> records;
  for (const Part& part : parts_) {
    const bool output = part.circuit == Circuit::kOutput;
    if (output == (section == Section::kOutput)) {
      records.push_back(StoredWords(output ? part.id : 0,
                                    part.circuit == Circuit::kRange ? part.id : -1, place, {0}));
    }
    // Moves on for parts of the other section too, as their words lie in the same row.
    place += 2;
  }
  return records;
}

void SelfCalBoard::Restore(const std::vector<std::uint8_t>& bytes) {
  auto place = bytes.size() - 2 * parts_.size();
  for (Part& part : parts_) {
    part.correction = static_cast<std::int16_t>(bytes.at(place) | bytes.at(place + 1) << 8);
    place += 2;
  }
}

bool SelfCalBoard::Inject(Fault fault) {
  static const std::map<Fault, int> errors = {
      {Fault::kDeadConverter, dq::kErrSelfCalOffset},
      {Fault::kTrimOutOfReach, dq::kErrSelfCalGain},
      {Fault::kErasedReferences, dq::kErrSelfCalReference},
      {Fault::kWriteProtected, dq::kErrSelfCalStore},
  };
  // Stays on, as does a fault error: PowerCycle just drops the phase. A stuck device gives no
  // fault error, because its requests end before they reach Correct.
  if (fault == Fault::kStuckBusy) return stuck_ = true;
  if (!errors.contains(fault)) return false;
  fault_error_ = errors.at(fault);
  return true;
}

}  // namespace sim
