#include "sim/usb/sixteen_bit_devices.h"

#include <map>
#include <utility>

#include "platform/system/clock.h"

namespace sim {
namespace {

constexpr int kBits = 16;
constexpr int kMemorySize = 0x200;
constexpr int kReferenceAddress = 0x80;
constexpr int kReferenceDataAddress = 0x94;
constexpr int kPairsAddress = 0xB0;

// The range at position r is calibrated with reference r.
constexpr int kRanges[] = {dq::kBip10Volts, dq::kBip5Volts, dq::kBip2Volts, dq::kBip1Volts};
constexpr double kNominalVolts[] = {5, 2.5, 1.25, 0.625, 0, -0.625, -1.25, -2.5, -5};
constexpr int kGroundReference = 4;

int PositionOf(int range) { return std::ranges::find(kRanges, range) - kRanges; }

int SerialOf(std::uint32_t seed) { return 41000 + seed % 1000; }

}  // namespace

template <class DeviceClass>
void SixteenBitDevice<DeviceClass>::Manufacture(int channels, int references) {
  this->FitModalInput(kBits, channels);
  this->FitReferences(kReferenceAddress, std::span(kNominalVolts, references), 0.002);
  Random& random = this->random();
  // The offsets of each channel's ranges lie apart by twice the limit, so that no range's readings
  // take out another's.
  std::vector<std::vector<double>> offsets;
  for (int channel = 0; channel < channels; ++channel) {
    offsets.push_back(
        random.ErrorsApart(std::size(kRanges), 20, 80, 2 * this->Limit(Section::kInput)));
  }
  for (const int range : kRanges) {
    const double gain_reading = this->Ideal(kNominalVolts[PositionOf(range)], range);
    for (int channel = 0; channel < channels; ++channel) {
      this->AddFlaw(channel, range,
                    {1 + random.Error(0.006, 0.015), offsets[channel][PositionOf(range)]});
      this->memory.PutWord(PairAddress(channel, range), this->mid_scale());
      this->memory.PutWord(PairAddress(channel, range) + 2, gain_reading);
    }
  }
}

template <class DeviceClass>
StoredRecord SixteenBitDevice<DeviceClass>::RecordOf(int input, int range) const {
  const auto gain_reading =
      static_cast<std::uint16_t>(std::lround(this->Ideal(kNominalVolts[PositionOf(range)], range)));
  return StoredWords(input, range, PairAddress(input, range),
                     {static_cast<std::uint16_t>(this->mid_scale()), gain_reading});
}

template <class DeviceClass>
int SixteenBitDevice<DeviceClass>::PairAddress(int channel, int range) const {
  return kPairsAddress + 4 * (PositionOf(range) * this->AINumChans() + channel);
}

template <class DeviceClass>
double SixteenBitDevice<DeviceClass>::VoltsAt(int /*input*/) const {
  const int source = std::max(this->source(), 0);
  const int size = source & 7;
  return this->TrueReference(kGroundReference + ((source & 8) != 0 ? size : -size));
}

template <class DeviceClass>
double SixteenBitDevice<DeviceClass>::Corrected(int input, int range, double raw) const {
  const double at_ground = this->memory.Word(PairAddress(input, range));
  const double at_reference = this->memory.Word(PairAddress(input, range) + 2);
  const double reference = this->Ideal(this->BelievedReference(PositionOf(range)), range);
  const double mid = this->mid_scale();
  return mid + (raw - at_ground) * (reference - mid) / (at_reference - at_ground);
}

// Half a count of rounding, and the noise left in a mean.
template <class DeviceClass>
double SixteenBitDevice<DeviceClass>::ReadingUncertainty() const {
  return 0.5 + 0.1;
}

// The references lie at half of full scale or above. At negative full scale the line through the
// two readings therefore has at most three times the error of the first and twice that of the
// second.
template <class DeviceClass>
double SixteenBitDevice<DeviceClass>::Limit(Section /*section*/) const {
  return 5 * ReadingUncertainty();
}

template class SixteenBitDevice<dqHobrinBoard>;
template class SixteenBitDevice<voxNetBoard>;

HobrinQ::HobrinQ(std::uint32_t seed)
    : SixteenBitDevice("HobrinQ", kBits, kMemorySize, seed, 125, SerialOf(seed)) {
  constexpr int kChannels = 8;
  Manufacture(kChannels, kGroundReference + 1);
  memory.PutBytes(kReferenceDataAddress, std::vector<std::uint8_t>(4 * sizeof(float)));
  Terminals numbered{.cal = "17"};
  for (int channel = 0; channel < kChannels; ++channel) {
    numbered.inputs.push_back(std::to_string(2 * channel + 1));
    double& gain = FlawOf(channel, dq::kBip5Volts).gain;
    if (seed % 2 == 0) gain = 1 - std::abs(gain - 1);
  }
  SetTerminals(std::move(numbered));
}

void HobrinQ::Downgrade() {
  firmware = 0x101;
  memory.Erase(kReferenceDataAddress, sizeof(float));
  ground_reads_low_ = true;
}

double HobrinQ::VoltsAt(int input) const {
  return terminals.VoltsAt(bench(), input, SixteenBitDevice::VoltsAt(input));
}

double HobrinQ::Disturbance(int range) const {
  constexpr double kCountsLow[] = {3, 2, 1, 1};
  return ground_reads_low_ && source() == 0 ? -kCountsLow[PositionOf(range)] : 0;
}

HobrinZunketA::HobrinZunketA(std::uint32_t seed)
    : SixteenBitDevice("ZunketA", kBits, kMemorySize, seed, 129, SerialOf(seed)) {
  Manufacture(16, std::size(kNominalVolts));
}

LudremA::LudremA(std::uint32_t seed)
    : SixteenBitDevice(
          "LudremA", kBits, kMemorySize, seed, 142,
          dqMacAddress{0x02, 0x00, 0x5E, 0x10, 0x8E, static_cast<std::uint8_t>(seed)}) {
  Manufacture(16, std::size(kNominalVolts));
}

int LudremA::Query(std::uint8_t command, std::uint8_t channel, std::uint8_t gain_code,
                   std::uint16_t& value, int time_out) {
  constexpr std::uint8_t kReadSample = 0x10;
  static const std::map<int, int> ranges = {
      {0, dq::kBip10Volts}, {1, dq::kBip5Volts}, {3, dq::kBip2Volts}, {5, dq::kBip1Volts}};

  ++queries;
  const bool lost = CallFails() || scan_faults.stalls_after || answer_ms > time_out ||
                    (loses_answer && loses_answer(channel, queries));
  const bool understood = command == kReadSample && ranges.contains(gain_code);
  const auto sample = understood && !lost ? Convert(channel, ranges.at(gain_code)) : std::nullopt;
  sys::Sleep(sample ? answer_ms : time_out);
  Report(sample ? dq::kNoError : dq::kErrNotResponding);
  value = sample.value_or(value);
  return sample ? sizeof value : 0;
}

// Its means are of a hundred samples only. The targets of its fit are truncated, which leaves up to
// two thirds of a count between a target and the line.
double LudremA::ReadingUncertainty() const { return 0.5 + 0.15 + 2.0 / 3; }

}  // namespace sim
