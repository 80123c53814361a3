#include "sim/usb/twelve_bit_devices.h"

#include "platform/system/version.h"

namespace sim {
namespace {

constexpr int kBits = 12;
constexpr int kSingleEnded = 8;
constexpr int kInputs = 12;
constexpr int kOffsets = 40;
constexpr unsigned kAllInputs = 0xFFF;
constexpr unsigned kTaggedInputs = 0x445;
constexpr double kCalVolts = 2.5;
constexpr int kDifferentialRanges[] = {15, 1, 0, 16, 2, 14, 3, 4};  // As their offsets are stored.

// What noise leaves in the mean of a scan, in counts.
constexpr double kNoise = 0.05;

int SerialOf(std::uint32_t seed) { return 12000 + seed % 1000; }

}  // namespace

template <class DeviceClass>
void TwelveBitDevice<DeviceClass>::Manufacture(int table_address, unsigned fitted) {
  table_address_ = table_address;
  this->FitModalInput(kBits, kSingleEnded);
  this->SetTerminals({.inputs = {"1", "2", "4", "5", "7", "8", "10", "11"},
                      .grounds = {"3", "6", "9", "12", "15"},
                      .cal = "16"});
  // The offsets of the single-ended inputs lie apart by twice the limit, and so do those of each
  // differential channel's ranges, so that no input's or range's offset takes out another's.
  Random& random = this->random();
  const double gap = 2 * this->Limit(Section::kInput);
  const auto apart = [&](std::size_t count) {
    return random.ErrorsApart(static_cast<int>(count), 8, 60, gap);
  };
  const std::vector<double> single_ended = apart(kSingleEnded);
  for (int input = 0; input < kInputs; ++input) {
    if ((fitted >> input & 1) == 0) continue;
    const double gain = 1 + random.Error(0.005, 0.02);
    if (input < kSingleEnded) {
      this->AddFlaw(input, dq::kBip10Volts, {gain, single_ended[input]});
      continue;
    }
    const std::vector<double> offsets = apart(std::size(kDifferentialRanges));
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      this->AddFlaw(input, kDifferentialRanges[i], {gain, offsets[i]});
    }
  }
}

template <class DeviceClass>
int TwelveBitDevice<DeviceClass>::InputOf(int channel) const {
  return this->input().single_ended != 0 ? channel : kSingleEnded + channel;
}

template <class DeviceClass>
double TwelveBitDevice<DeviceClass>::VoltsAt(int input) const {
  const auto at = [this](int terminal) {
    return this->terminals.VoltsAt(this->bench(), terminal, CalVolts());
  };
  const int high = 2 * (input - kSingleEnded);
  return input < kSingleEnded ? at(input) : at(high) - at(high + 1);
}

template <class DeviceClass>
int TwelveBitDevice<DeviceClass>::OffsetAddress(int input, int range) const {
  const int position = std::ranges::find(kDifferentialRanges, range) - kDifferentialRanges;
  return table_address_ + 2 * (input < kSingleEnded ? input : input + 4 * position);
}

template <class DeviceClass>
int TwelveBitDevice<DeviceClass>::GainAddress(int input) const {
  return table_address_ + 2 * (kOffsets + input);
}

template <class DeviceClass>
void TwelveBitDevice<DeviceClass>::StoreDefaults(std::uint16_t offset,
                                                 std::uint16_t single_ended_gain,
                                                 std::uint16_t differential_gain) {
  default_offset_ = offset;
  default_gains_ = {single_ended_gain, differential_gain};
  for (int i = 0; i < kOffsets; ++i) this->memory.PutWord(table_address_ + 2 * i, offset);
  for (int input = 0; input < kInputs; ++input) {
    this->memory.PutWord(GainAddress(input),
                         input < kSingleEnded ? single_ended_gain : differential_gain);
  }
}

template <class DeviceClass>
StoredRecord TwelveBitDevice<DeviceClass>::RecordOf(int input, int range) const {
  StoredRecord record = StoredWords(input, range, OffsetAddress(input, range), {default_offset_});
  const StoredRecord gain =
      StoredWords(input, range, GainAddress(input), {default_gains_[input < kSingleEnded ? 0 : 1]});
  record.bytes.insert(record.bytes.end(), gain.bytes.begin(), gain.bytes.end());
  record.words.insert(record.words.end(), gain.words.begin(), gain.words.end());
  record.mid_scale.insert(record.mid_scale.end(), gain.mid_scale.begin(), gain.mid_scale.end());
  return record;
}

template class TwelveBitDevice<dqHobrinBoard>;
template class TwelveBitDevice<dqUSBBoard>;

HobrinK::HobrinK(const std::string& name, int type, std::uint32_t seed)
    : TwelveBitDevice(name, kBits, 0x200, seed, type, SerialOf(seed)) {
  Manufacture(0xB0, kAllInputs);
  FitReferences(0x80, std::vector{kCalVolts, 0.0}, 0);
  StoreDefaults(2048, 2560, 3328);
}

void HobrinK::WhilePluggedIn(const std::function<void()>& work) {
  sys::SystemVersion newer(sys::Version{.major = 6});
  const sys::Installed<sys::SystemVersion> installed(newer);
  work();
}

double HobrinK::CalVolts() const { return source() == 1 ? TrueReference(0) : 0; }

double HobrinK::Corrected(int input, int range, double raw) const {
  const int gain_range = input < kSingleEnded ? dq::kBip10Volts : dq::kBip4Volts;
  const double rise =
      memory.Word(GainAddress(input)) - memory.Word(OffsetAddress(input, gain_range));
  const double slope = (Ideal(kCalVolts, gain_range) - mid_scale()) / rise;
  return mid_scale() + (raw - memory.Word(OffsetAddress(input, range))) * slope;
}

// Truncation takes up to a count from the offset, and leaves the rise up to 2.5 V wrong by as much.
// Full scale is four times that voltage.
double HobrinK::Limit(Section /*section*/) const { return (1 + kNoise) + 4 * (1 + 2 * kNoise); }

OlderUsb::OlderUsb(const std::string& name, int type, Variant variant, std::uint32_t seed)
    : TwelveBitDevice(name, kBits, 0x2000, seed, type, SerialOf(seed)) {
  Manufacture(0x1F00, variant == Variant::kTagged ? kTaggedInputs : kAllInputs);
  FitReferences(0x1FA0, std::vector{kCalVolts}, 0.008);
  StoreDefaults(0, 2560, 2304);
  if (variant == Variant::kTagged) {
    memory.PutBytes(0x1FD0, {'A', '-', 'x', 's', 'D', 'T', 0});
    least_checked_input_ = 5;  // Pin 8, which only ever goes to ground.
  }
  if (variant == Variant::kLabelled) {
    // The pages call each input by its label, "CH0 IN".
    Terminals labelled{.grounds = {"GND"}, .cal = "CAL"};
    std::map<std::string, Pin> labels;
    for (int input = 0; input < kSingleEnded; ++input) {
      const Pin& pin = labelled.inputs.emplace_back("CH" + std::to_string(input));
      labels.emplace(pin + " IN", pin);
    }
    SetTerminals(std::move(labelled), labels);
  }
}

double OlderUsb::Corrected(int input, int range, double raw) const {
  const int gain_range = input < kSingleEnded ? dq::kBip10Volts : dq::kBip20Volts;
  const double gain_target = Ideal(BelievedReference(0), gain_range);
  const auto offset = static_cast<std::int16_t>(memory.Word(OffsetAddress(input, range)));
  return raw * gain_target / memory.Word(GainAddress(input)) + offset;
}

// Half a count of rounding in the offset, and in a gain of about 2304 that multiplies up to 4096.
// On +/-20 V full scale is eight times the CAL voltage, which magnifies both readings' noise.
double OlderUsb::Limit(Section /*section*/) const {
  return 0.5 + 0.5 * 4096 / 2304 + (1 + 2 * 8) * kNoise;
}

}  // namespace sim
