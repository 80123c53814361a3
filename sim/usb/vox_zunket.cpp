#include "sim/usb/vox_zunket.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <type_traits>

#include "device_interface/converters.h"

namespace sim {
namespace {

constexpr int kBits = 16;
constexpr int kMemorySize = 0x200;
constexpr int kRanges[] = {dq::kBip10Volts, dq::kBip5Volts, dq::kBip2Volts, dq::kBip1Volts};

constexpr unsigned kGroundMode = 3;
constexpr double kOpenTerminalVolts = 0.3;

constexpr int kZunketAChannels = 16;
constexpr int kZunketBChannels = 8;

template <class Generation>
using InputClass = std::conditional_t<std::same_as<Generation, voxUSBBoard>, voxAIUSBHS, voAIUSB>;

int GainCode(int range) { return static_cast<int>(std::ranges::find(kRanges, range) - kRanges); }

int ZunketARecord(int channel, int range) { return 0xB0 + 64 * GainCode(range) + 4 * channel; }
int ZunketBRecord(int channel, int range) { return 32 * channel + 8 * GainCode(range); }

}  // namespace

template <class Generation>
VoxZunket<Generation>::VoxZunket(const Design& design, std::uint32_t seed)
    : Device<Generation>(design.name, kBits, kMemorySize, seed, design.board_type,
                         static_cast<int>(0x1A2B000 + seed % 0x1000), design.cal_time_address),
      design_(design) {
  Random& random = this->random();
  int address = design.reference_address;
  for (const auto& [selector, nominal] : design.references) {
    references_[selector] = static_cast<float>(nominal * (1 + random.Error(0.0005, 0.003)));
    this->memory.PutFloat(address, references_[selector]);
    address += sizeof(float);
  }

  dqAI& input = this->template FitAI<InputClass<Generation>>(kBits, design.channels);
  // The offsets of each channel's ranges lie far apart, so that no range's coefficients take out
  // another's.
  constexpr double kOffsetsApart = 20;
  for (int channel = 0; channel < design.channels; ++channel) {
    input.SetChanInputMode(channel, channel % 2);  // As some user left them.
    const std::vector<double> offsets =
        random.ErrorsApart(std::size(kRanges), 20, 200, kOffsetsApart);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      this->AddFlaw(channel, kRanges[i], {1 + random.Error(0.003, 0.02), offsets[i]});
    }
  }
}

template <class Generation>
int VoxZunket<Generation>::SetCALOutput(int selector) {
  if (this->CallFails()) return this->Fail(dq::kErrNotResponding).ErrNo();
  if (!references_.contains(selector)) return this->Fail(dq::kErrBadChannel).ErrNo();
  cal_output_ = selector;
  return this->Succeed().ErrNo();
}

template <class Generation>
bool VoxZunket<Generation>::Inject(Fault fault) {
  if (fault != Fault::kErasedReferences) return DeviceCore::Inject(fault);
  this->memory.Erase(design_.reference_address, references_.size() * sizeof(float));
  return true;
}

template <class Generation>
bool VoxZunket<Generation>::MisstateReferences(double ratio) {
  for (std::size_t i = 0; i < references_.size(); ++i) {
    const int address = design_.reference_address + static_cast<int>(sizeof(float) * i);
    this->memory.PutFloat(address, static_cast<float>(this->memory.Float(address) * ratio));
  }
  return true;
}

template <class Generation>
double VoxZunket<Generation>::VoltsAt(int channel) const {
  const unsigned mode = this->AI()->GetChanInputMode(channel);
  if (mode == design_.cal_output_mode) return references_.at(cal_output_);
  return mode == kGroundMode ? 0 : kOpenTerminalVolts;
}

template <class Generation>
VoxZunketA<Generation>::VoxZunketA(std::uint32_t seed)
    : VoxZunket<Generation>({.name = "ZunketA",
                             .board_type = 212,
                             .channels = kZunketAChannels,
                             .cal_time_address = kCalTimeAddress,
                             .cal_output_mode = 0,
                             .reference_address = 0x80,
                             .references = {{4, 5},
                                            {3, 2.5},
                                            {2, 1.25},
                                            {1, 0.625},
                                            {0, 0},
                                            {12, -5},
                                            {11, -2.5},
                                            {10, -1.25},
                                            {9, -0.625}}},
                            seed) {
  // The records of flawless inputs.
  for (int channel = 0; channel < kZunketAChannels; ++channel) {
    for (const int range : kRanges) {
      this->memory.PutWord(ZunketARecord(channel, range), std::lround(this->mid_scale()));
      this->memory.PutWord(ZunketARecord(channel, range) + 2, std::lround(ReferenceCounts(range)));
    }
  }
}

// Truncated targets bend the fit by up to 2/3 count at ground and 1/3 at the reference, and each
// stored reading loses up to a count. The top of a range lies twice as far above ground as the
// reference below it, which gives 3 x 2/3 + 2 x 4/3 = 4.7 counts; the rest is noise and gain.
template <class Generation>
double VoxZunketA<Generation>::Limit(Section /*section*/) const {
  return 5;
}

template <class Generation>
double VoxZunketA<Generation>::Corrected(int channel, int range, double raw) const {
  const double at_ground = this->memory.Word(ZunketARecord(channel, range));
  const double at_reference = this->memory.Word(ZunketARecord(channel, range) + 2);
  const double slope = (ReferenceCounts(range) - this->mid_scale()) / (at_reference - at_ground);
  return this->mid_scale() + (raw - at_ground) * slope;
}

template <class Generation>
StoredRecord VoxZunketA<Generation>::RecordOf(int channel, int range) const {
  return StoredWords(channel, range, ZunketARecord(channel, range),
                     {static_cast<std::uint16_t>(std::lround(this->mid_scale())),
                      static_cast<std::uint16_t>(std::lround(ReferenceCounts(range)))});
}

template <class Generation>
double VoxZunketA<Generation>::ReferenceCounts(int range) const {
  constexpr int kLowestReference = 12;
  return this->Ideal(this->references_.at(kLowestReference - GainCode(range)), range);
}

template <class Generation>
VoxZunketB<Generation>::VoxZunketB(int board_type, std::uint32_t seed)
    : VoxZunket<Generation>(
          {.name = "ZunketB",
           .board_type = board_type,
           .channels = kZunketBChannels,
           .cal_time_address = kCalTimeAddress,
           .cal_output_mode = 2,
           .reference_address = 0,
           .references =
               {{0, 0.9}, {1, 1.8}, {2, 4.5}, {3, 9}, {4, -0.9}, {5, -1.8}, {6, -4.5}, {7, -9}}},
          seed) {
  static_cast<InputClass<Generation>*>(this->AI())->CoefBaseAddr = kTableAddress;
  for (int channel = 0; channel < kZunketBChannels; ++channel) {
    for (const int range : kRanges) {
      this->memory.PutFloat(kTableAddress + ZunketBRecord(channel, range), 1);
      this->memory.PutFloat(kTableAddress + ZunketBRecord(channel, range) + 4, 0);
    }
  }
}

// Each target is truncated by up to a count. Carried from the outermost references, at 90 % of the
// range, to its ends that is 1.07 counts; the rest is noise.
template <class Generation>
double VoxZunketB<Generation>::Limit(Section /*section*/) const {
  return 1.15;
}

template <class Generation>
double VoxZunketB<Generation>::Corrected(int channel, int range, double raw) const {
  const int record = kTableAddress + ZunketBRecord(channel, range);
  return this->memory.Float(record) * raw + this->memory.Float(record + 4);
}

template <class Generation>
StoredRecord VoxZunketB<Generation>::RecordOf(int channel, int range) const {
  const auto first = static_cast<unsigned>(kTableAddress + ZunketBRecord(channel, range));
  StoredRecord record{.channel = channel, .range = range, .words = {first + 2, first + 6}};
  unsigned place = first;
  for (const float value : {1.0F, 0.0F}) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      record.bytes.push_back(place++);
      record.mid_scale.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
  }
  return record;
}

template class VoxZunket<voxUSBBoard>;
template class VoxZunket<voUSBBoard>;
template class VoxZunketA<voxUSBBoard>;
template class VoxZunketA<voUSBBoard>;
template class VoxZunketB<voxUSBBoard>;
template class VoxZunketB<voUSBBoard>;

}  // namespace sim
