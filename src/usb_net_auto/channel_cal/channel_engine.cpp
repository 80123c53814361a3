#include "usb_net_auto/channel_cal/channel_engine.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "device_interface/converters.h"
#include "framework/result_texts.h"
#include "usb_net_auto/common/cal_time.h"
#include "usb_net_auto/common/memory_log.h"

ChannelEngine::ChannelEngine(dqBoard& board, DeviceMemory memory, int channels,
                             int cal_time_address)
    : board_(board),
      memory_(std::move(memory)),
      channels_(channels),
      cal_time_address_(cal_time_address),
      saved_input_mode_(board.AI()->GetSingleEnded()) {}

int ChannelEngine::RestoreInputMode() { return board_.AI()->SetSingleEnded(saved_input_mode_); }

bool ChannelEngine::WriteCalTime() {
  return WriteCalTimeRecord(memory_, cal_time_address_, CalTimeAccess::kBytewise);
}

std::string ChannelEngine::ReadCalTime() {
  return ReadCalTimeRecord(memory_, cal_time_address_, CalTimeAccess::kBytewise);
}

const char* ChannelEngine::StepKindText(int step) const {
  if (!HasStep(step)) return "";
  return steps_[step].gain() ? "gain" : "offset";
}

const char* ChannelEngine::StepModeText(int step) const {
  if (!HasStep(step)) return "";
  return steps_[step].differential() ? "differential" : "single-ended";
}

int ChannelEngine::SetInputMode(const CalStep& step) {
  const int error = board_.AI()->SetSingleEnded(step.differential() ? 0 : 1);
  if (error != dq::kNoError) input_mode_refused_ = true;
  return error;
}

int ChannelEngine::MeasureEnabled(int first, int last, double* means,
                                  const std::function<int(int, double&)>& measure) const {
  std::fill_n(means, last - first + 1, 0.0);
  for (int channel = first; channel <= last; ++channel) {
    if (!IsChannelEnabled(channel)) continue;
    if (const int result = measure(channel, means[channel - first])) return result;
  }
  return kCalOk;
}

int ChannelEngine::MeasureAll(CalStep::Mode mode, int range, std::vector<double>& means) {
  const int half = channels_ / 2;
  const bool differential = mode == CalStep::Mode::kDifferential;
  means.assign(differential ? half : channels_, 0.0);
  const int result = MeasureChannels(0, half - 1, range, means.data());
  if (result != kCalOk || differential) return result;
  return MeasureChannels(half, channels_ - 1, range, &means[half]);
}

int ChannelEngine::MeasureAndCheck(const CalStep& step, const Targets& targets,
                                   Readings& readings) {
  std::vector<double> means;
  if (const int result = MeasureAll(step.mode, step.range, means)) return result;
  std::vector<double>& list = step.gain() ? readings.gains : readings.offsets;
  list.insert(list.end(), means.begin(), means.end());
  return CheckBand(step, step.gain() ? targets.gain : targets.offset, means);
}

int ChannelEngine::CheckBand(const CalStep& step, double target,
                             std::span<const double> by_channel) const {
  const bool gain = step.gain();
  for (int channel = 0; channel < std::ssize(by_channel); ++channel) {
    const double reading = by_channel[channel];
    const bool below = reading < target - target / 10;
    const bool above = reading > target + target / 10;
    if (!IsChannelEnabled(channel) || !(below || above)) continue;

    if (traces_details_ && !step.differential()) {
      lout(kLogFailure) << (gain ? "Gain Target: " : "Offset Target: ") << target << "   Data("
                        << channel << "): " << reading << endl;
    }
    if (gain) return below ? kMinBipolarGain : kMaxBipolarGain;
    return below ? kMinBipolarOffset : kMaxBipolarOffset;
  }
  return kCalOk;
}

bool ChannelEngine::WriteTable(const CoefficientTable& table) const {
  for (int i = 0; i < table.size(); ++i) {
    if (!IsCoefficientWritten(i)) continue;
    const bool written = memory_.Write(table.AddressOf(i), table.values[i]);
    lout(kLogMemory) << table.values[i];
    if (traces_details_) lout(kLogMemory) << "          At Address:   " << table.AddressOf(i);
    lout(kLogMemory) << endl;
    if (!written) return false;
  }
  return true;
}

bool ChannelEngine::TableHolds(const CoefficientTable& table, int per_read) const {
  for (int first = 0; first < table.size(); first += per_read) {
    const int count = std::min(per_read, table.size() - first);
    const auto written = [&](int i) { return IsCoefficientWritten(i); };
    if (std::ranges::none_of(std::views::iota(first, first + count), written)) continue;

    std::vector<std::uint16_t> stored(count);
    if (!TableMemory().ReadAll(table.AddressOf(first), std::span(stored))) return false;
    for (int i = first; i < first + count; ++i) {
      if (!written(i) || stored[i - first] == table.values[i]) continue;
      lout(kLogFailure) << "Written: " << table.values[i] << "   Stored: " << stored[i - first]
                        << "   At Address: " << table.AddressOf(i) << endl;
      return false;
    }
  }
  return true;
}

bool ChannelEngine::WriteReferences(int address, std::span<const float> volts) {
  {
    lout(kLogMemory) << "Store..." << endl;
    const MemoryLogBlock block("Reference Voltages");
    for (std::size_t i = 0; i < volts.size(); ++i) {
      memory_.Write(address + static_cast<int>(sizeof(float) * i), volts[i]);
      lout(kLogMemory) << volts[i] << endl;
    }
  }
  const DeviceMemory reader = TableMemory();
  for (std::size_t i = 0; i < volts.size(); ++i) {
    if (!reader.Holds(address + static_cast<int>(sizeof(float) * i), {volts[i]})) {
      references_lost_ = true;
      return false;
    }
  }
  return true;
}

void ChannelEngine::NoteFailedRead(const char* what) {
  if (reference_error_ != dq::kNoError) return;
  const int error = board_.Err().ErrNo();
  reference_error_ = error != dq::kNoError ? error : dq::kErrMemoryAccess;
  lout(kLogFailure) << what << ": read error " << reference_error_ << endl;
}
