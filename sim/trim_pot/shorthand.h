#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/system/text.h"
#include "sim/trim_pot/models.h"

// Shorthand for the boards' tables.
namespace sim {

using namespace schematic;
using enum Moves;
using enum On;
using enum Pivot;

// Channel 0 on a numbered connector, where its pin also goes by the channel's name.
inline std::vector<Hookup> Channel0(const Pin& plus, const std::vector<Pin>& grounds) {
  return {{plus, grounds}, {ChannelPin(0, "+"), grounds}};
}

// A channel with terminals of its own.
inline Hookup Terminals(int channel, const char* plus = "+", const char* minus = "-",
                        const char* ground = "Gnd") {
  return {ChannelPin(channel, plus), {ChannelPin(channel, minus), ChannelPin(channel, ground)}};
}

inline std::string ChannelAnswer(const Variant& variant) {
  return sys::Format("Chan %d", variant.channel);
}

// An output on the variant's range, judged if it is the job's.
inline Output VoltageOutput(const Variant& variant, int channel, int plus, int minus,
                            std::vector<Trim> trims) {
  return {sys::Format("D/A %d", channel), channel,
          std::to_string(plus),           std::to_string(minus),
          SpanOf(variant.range),          std::move(trims),
          channel == variant.channel};
}

// The bipolar range of the highest gain, where an amplifier's input offset shows most.
inline int SensitiveRange(const std::vector<int>& ranges) {
  int sensitive = ranges.front();
  for (const int range : ranges) {
    if (SpanOf(range).bipolar() && SpanOf(range).width() < SpanOf(sensitive).width())
      sensitive = range;
  }
  return sensitive;
}

// The ranges of an amplifier with the gains 1, 2, 4 and 8.
inline std::vector<int> BinaryGainRanges() { return {1, 0, 2, 3, 100, 101, 102, 104}; }

// An expansion board without any channels yet, on the variant's parent. A parent whose job is
// +/-10 V has no +/-5 V range.
inline TrimPotModel OnParent(const char* name, const Variant& variant, Expansion expansion) {
  TrimPotModel model{.name = name,
                     .type = variant.type,
                     .bits = variant.parent_bits,
                     .range = variant.range,
                     .expansion = expansion};
  if (variant.parent_setting) {
    model.input_ranges = {dq::kBip10Volts, dq::kUni10Volts};
    if (variant.range != dq::kBip10Volts) model.input_ranges.push_back(dq::kBip5Volts);
    model.items = {{dq::kItemADRange, *variant.parent_setting}};
  }
  return model;
}

}  // namespace sim
