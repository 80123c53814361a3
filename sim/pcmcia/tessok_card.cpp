/*
 * Models the outputs from setting a code to metering the voltage. AOut keeps the range and code,
 * and on a new range LoadTrims copies that range's pair from factors_ to trims_. Bits sent through
 * Hout and latched by Hin can then replace single trims until the next load. Measure turns the
 * code into volts and adds the error by which trims_ miss right_trims_, whereas WorstError judges
 * factors_.
 */
#include "sim/pcmcia/tessok_card.h"

#include <algorithm>
#include <cmath>

#include "device_interface/converters.h"
#include "sim/converter.h"

namespace sim {
namespace {

constexpr int kBits = 12;
constexpr double kCounts = 1 << kBits;
constexpr double kCountsPerStep = 0.125;  // Of the gain trim: at full scale.
constexpr double kGainPoint = 0.875;      // Of full scale. Its voltages have three decimals.

constexpr std::uint32_t kTrimRegister = 5;
constexpr std::uint32_t kFactoryTrimsAt = 0x1E0;
constexpr std::uint16_t kCardId = 0x4003;

// In the order of the factors.
constexpr int kRanges[] = {dq::kBip5Volts, dq::kBip10Volts, dq::kUni5Volts, dq::kUni10Volts};

// The gain's factor follows it.
int OffsetFactor(int channel, int range) {
  // Four factors a range, two a channel: channel 1 on kBip10Volts gives 4 * 1 + 2 * 1 = 6, with
  // the gain at 7. A range outside kRanges would give 16 or more, past the end, so AOut refuses it
  // first.
  return 4 * static_cast<int>(std::ranges::find(kRanges, range) - kRanges) + 2 * channel;
}

std::uint16_t CodeOf(double volts, int range) {
  const Span span = SpanOf(range);
  return static_cast<std::uint16_t>(std::lround((volts - span.low) / span.width() * kCounts));
}

}  // namespace

TessokCard::TessokCard(std::uint32_t seed)
    : dqPCMCIABoard(0, /*slot=*/1), random_(seed), memory_(random_), node_("PCMTessokB", *this) {
  FitAO(kBits, kChannels);
  node_.dac_plus_pins = {"2", "4"};
  node_.dac_gnd_pins = {"3", "5"};
  bench().pins = {"2", "3", "4", "5"};
  for (const int range : kRanges) {
    node_.dac_offset_volts[range] = 0;
    node_.dac_gain_volts[range] = kGainPoint * SpanOf(range).high;
  }
  memory_.Program(kCardId, {}, /*end_offset=*/160);
  for (int i = 0; i < kFactors; ++i) {
    factors_[i] = static_cast<std::uint8_t>(random_.Uniform(78, 178));
    memory_.bytes[kFactoryTrimsAt + 2 * i] = factors_[i];
    // Even a shift of 60 steps leaves the right trim between 18 and 238, within a byte. It need
    // not be whole, so the best trim can still be up to half a step off.
    right_trims_[i] = factors_[i] + random_.Error(20, 60);
  }
}

// The gain turns about 0 V.
double TessokCard::Error(int channel, int range, double volts, int offset_trim,
                         int gain_trim) const {
  const int factor = OffsetFactor(channel, range);
  // An offset trim 8 steps too high adds 1 count everywhere. A gain trim 8 steps too high adds 1
  // count at full scale and nothing at 0 V, so the offset can be set there whatever the gain.
  return kCountsPerStep * ((offset_trim - right_trims_[factor]) +
                           (gain_trim - right_trims_[factor + 1]) * volts / SpanOf(range).high);
}

std::optional<double> TessokCard::Measure(Unit unit, const Pin& plus, const Pin& minus) {
  for (int channel = 0; channel < kChannels; ++channel) {
    const auto& [range, code] = outputs_[channel];
    if (unit != Unit::kVolts || !range || plus != node_.dac_plus_pins[channel] ||
        minus != node_.dac_gnd_pins[channel]) {
      continue;
    }
    const Span span = SpanOf(*range);
    const double count = span.width() / kCounts;
    const double volts = span.low + code * count;
    // The trims hold gain before offset, the reverse of the factors, hence the crossed indexes.
    return volts +
           count * Error(channel, *range, volts, trims_[2 * channel + 1], trims_[2 * channel]);
  }
  return std::nullopt;
}

double TessokCard::WorstError(Section /*section*/) const {
  double worst = 0;
  for (int channel = 0; channel < kChannels; ++channel) {
    for (const int range : kRanges) {
      const int factor = OffsetFactor(channel, range);
      // The error is a straight line in volts, so its extremes lie at the ends of the span.
      for (const double volts : {SpanOf(range).low, SpanOf(range).high}) {
        const double error = Error(channel, range, volts, factors_[factor], factors_[factor + 1]);
        worst = std::max(worst, std::abs(error));
      }
    }
  }
  return worst;
}

// The offset is left within half a step. The gain trim takes that up at its point, within half a
// step of its own, so at the negative end the two add up to 1.6 steps.
double TessokCard::Limit(Section /*section*/) const { return 2 * kCountsPerStep; }

void TessokCard::PowerCycle() {
  // With no range left, the next AOut counts as a range change and loads the trims again from
  // factors_, which survive.
  outputs_ = {};
  trims_ = {};
}

std::vector<StoredRecord> TessokCard::StoredRecords(Section /*section*/) const {
  constexpr std::uint8_t kMidScale = 0x80;
  std::vector<StoredRecord> records;
  for (int channel = 0; channel < kChannels; ++channel) {
    for (const int range : kRanges) {
      const auto factor = static_cast<unsigned>(OffsetFactor(channel, range));
      records.push_back({.channel = channel,
                         .range = range,
                         .bytes = {factor, factor + 1},
                         .mid_scale = {kMidScale, kMidScale}});
    }
  }
  return records;
}

void TessokCard::Restore(const std::vector<std::uint8_t>& bytes) {
  std::copy_n(bytes.begin(), std::min(bytes.size(), factors_.size()), factors_.begin());
}

void TessokCard::LoadTrims(int channel) {
  if (!outputs_[channel].range) return;
  const int factor = OffsetFactor(channel, *outputs_[channel].range);
  trims_[2 * channel + 1] = factors_[factor];
  trims_[2 * channel] = factors_[factor + 1];
}

const dqErrResult& TessokCard::AOut(int channel, int range, std::uint16_t code) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  if (channel < 0 || channel >= kChannels) return Fail(dq::kErrBadChannel);
  if (std::ranges::count(kRanges, range) == 0) return Fail(dq::kErrBadRange);
  // Must be taken before the output is overwritten, while LoadTrims must run after, as it reads
  // the new range. A new code on the same range leaves shifted-in trims alone.
  const bool new_range = outputs_[channel].range != range;
  outputs_[channel] = {range, code};
  if (new_range) LoadTrims(channel);
  return Succeed();
}

std::uint16_t TessokCard::DACOffsetCalCode(int range) {
  Succeed();
  return CodeOf(0, range);
}

std::uint16_t TessokCard::DACGainCalCode(int range) {
  Succeed();
  return CodeOf(kGainPoint * SpanOf(range).high, range);
}

const dqErrResult& TessokCard::Hout(std::uint32_t port, std::uint8_t value) {
  // Holds the last 11 bits, highest first: 3 of address, 8 of value. Sending 010 10000000 leaves
  // 0x280, which Hin splits into address 2 and value 0x80. Older bits fall off, so no reset is
  // needed.
  if (port == kTrimRegister) shift_register_ = (shift_register_ << 1 | (value & 1)) & 0x7FF;
  return Succeed();
}

std::uint8_t TessokCard::Hin(std::uint32_t port) {
  Succeed();
  const unsigned address = shift_register_ >> 8;
  // Three address bits reach 7 but there are 4 trims, so 4 to 7 latch nothing.
  if (port == kTrimRegister && address < trims_.size()) trims_[address] = shift_register_ & 0xFF;
  return 0xFF;
}

std::uint8_t* TessokCard::AttributeMemPtr(std::uint32_t offset) {
  return memory_mapped ? &memory_.bytes.at(offset) : nullptr;
}

std::uint16_t TessokCard::AOSfwCalFactor(int index) {
  Succeed();
  return factors_.at(index);
}

const dqErrResult& TessokCard::SetAOSfwCalFactors(const long* factors, int count) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  // Fills from factor 0 and keeps the low 8 bits of each; a count above 16 makes at throw.
  for (int i = 0; i < count; ++i) factors_.at(i) = static_cast<std::uint8_t>(factors[i]);
  for (int channel = 0; channel < kChannels; ++channel) LoadTrims(channel);
  return Succeed();
}

}  // namespace sim
