/*
 * Fills in the descriptions of two boards: one hangs 16 inputs on a parent board and follows the
 * Variant, the other stands alone and is all constants.
 */
#include "sim/trim_pot/shorthand.h"

namespace sim {

TrimPotModel BrunokE(const Variant& variant) {
  TrimPotModel model = OnParent("BrunokE", variant, {.sample_and_hold = true});
  model.picture = 400;
  for (int c = 0; c < 16; ++c) {
    // Pot 46 + c trims channel c, and a channel that is not in use is wired but not judged. With
    // `in_use` at 0x8027, bits 0, 1, 2, 5 and 15 are set, so pots 46, 47, 48, 51 and 61 count.
    model.inputs.push_back({.name = sys::Format("Ch %d", c),
                            .channel = c,
                            .hookups = {Terminals(c)},
                            .trims = {{46 + c, kOffset}},
                            .judged = variant.in_use[c]});
    model.items.push_back({dq::kItemChannelGain, variant.in_use[c], c, dq::kExpansionChannelInfo});
  }
  return model;
}

// The amplifier's offset is counted in 0.1 mV at its test points.
TrimPotModel BrunokT(const Variant& /*variant*/) {
  // Pot 0 appears twice, as an offset of the input and as the voltage between TP1 and TP2. The
  // switches all start at 0, so neither signal can be read until its `needs` are set.
  return {.name = "BrunokT",
          .range = dq::kBip10Volts,
          .inputs = {{.hookups = {Terminals(0)},
                      .trims = {{0, kOffset}, {1, kOffset}, {2, kGain}},
                      .needs = {{"W1 at INHIBIT CONV", 1}, {"S1/1 at ON", 1}}}},
          .references = {{.name = "Amplifier input offset",
                          .pot = 0,
                          .plus = "TP1",
                          .minus = "TP2",
                          .nominal = 0,
                          .count = 0.0001,
                          .needs = {{"S1 at Bipolar 1.25V", 1}},
                          .shorted_input = {Terminals(0)}}},
          .switches = {{"S1 at Bipolar 1.25V", 0}, {"S1/1 at ON", 0}, {"W1 at INHIBIT CONV", 0}},
          .picture = 300};
}

}  // namespace sim
