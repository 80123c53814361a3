/*
 * Turns a Variant into the model of a board: its pins, its pots and what they move, its ranges and
 * its answers to the dialogs. The functions keep no state, and two of them, FendrilEq and
 * FendrilKn, take a sibling's model and overwrite a few fields, so a change to FendrilE or
 * FendrilKw reaches them too. A pot number means different things on different boards, so a list
 * of trims cannot be carried over from one to another as it stands.
 */
#include "sim/trim_pot/shorthand.h"

namespace sim {
namespace {

// A differential channel's low side has a pin of its own, which must be grounded too.
std::vector<Hookup> Connector(const Variant& variant, const Pin& plus, const Pin& low,
                              const Pin& ground) {
  // All the grounds listed must be joined to each other before Circuit accepts the hookup, so a
  // differential channel with only `ground` wired still floats.
  return variant.differential ? Channel0(plus, {ground, low}) : Channel0(plus, {ground});
}

std::vector<Hookup> Connector37(const Variant& variant) {
  return Connector(variant, "37", "18", "19");
}

}  // namespace

// The outputs stay on kUni5Volts whatever range the input is trimmed on; only the channel is
// handed over from the caller's Variant. Pot 2 moves none of the signals.
TrimPotModel FendrilA(const Variant& variant) {
  const Variant outputs{.range = dq::kUni5Volts, .channel = variant.channel};
  return {.name = "FendrilA",
          .range = variant.range,
          .answers = {ChannelAnswer(variant)},
          .differential = variant.differential,
          .inputs = {{.hookups = Connector37(variant), .trims = {{0, kOffset}, {1, kGain}}}},
          .outputs = {VoltageOutput(outputs, 0, 9, 19, {{5, kOffset}, {4, kGain}}),
                      VoltageOutput(outputs, 1, 27, 19, {{6, kOffset}, {3, kGain}})},
          .other_pots = {2},
          .items = {{dq::kItemDAC0Reference, 1}, {dq::kItemDACReference, 1, /*device=*/1}},
          .picture = 376};
}

// Always differential, so pins 18 and 19 must both be grounded whatever the Variant says. The gain
// pot leaves 0 V where it is: mid-scale on a bipolar range, the bottom on a unipolar one.
TrimPotModel FendrilB(const Variant& variant) {
  return {.name = "FendrilB",
          .range = variant.range,
          .input_ranges = BinaryGainRanges(),
          .differential = true,
          .inputs = {{.hookups = Channel0("37", {"19", "18"}),
                      .trims = {{1, kOffset}, {0, kGain}},
                      .pivot = kZeroVolts}}};
}

// The bias follows from the straight line of the error: it rises by 0.9 from 5 at the middle to
// 5.9 at the gain point, and by as much again to the end, 5 + 2 * 0.9 = 6.8. With no
// `input_ranges`, software cannot change the range.
TrimPotModel FendrilBw(const Variant& variant) {
  return {
      .name = "FendrilBw",
      .bits = 16,
      .range = variant.range,
      .answers = {SpanOf(variant.range).bipolar() ? "Bipolar" : "Unipolar"},
      .differential = true,
      .inputs = {{.hookups = Channel0("37", {"19", "18"}),
                  .trims = {{2, kOffset}, {3, kGain}},
                  .pivot = kZeroVolts}},
      // The middle is set 5 counts high and the upper gain point, as printed, 5.9: 6.8 at the end.
      .input_bias = 6.8};
}

TrimPotModel FendrilC(const Variant& variant) {
  // On a bipolar range pots 0, 1 and 3 act, on a unipolar one pots 1, 2 and 3.
  const std::vector<Trim> all = {{0, kOffset, kBipolarRanges},
                                 {1, kAmplifierOffset},
                                 {2, kOffset, kUnipolarRanges},
                                 {3, kGain}};
  // The numbers shift here: pot 2 is the gain, while on the full board it is an offset and pot 3
  // is the gain.
  const std::vector<Trim> reduced = {{0, kOffset}, {1, kOffset}, {2, kGain}};
  // Any other type is taken for the full board. The choice settles the trims, the further ranges
  // on which the board is judged, and the bias, and these must stay in step.
  const bool is_reduced = variant.type == 0x108;
  // The full board's offset pages read +/-5 V and 0 to 10 V, its amplifier page +/-0.625 V.
  const std::vector<int> read_ranges = {dq::kBip5Volts, dq::kUni10Volts, dq::kBip0_625Volts};
  return {.name = "FendrilC",
          .type = variant.type,
          .range = variant.range,
          .read_ranges = is_reduced ? std::vector<int>{} : read_ranges,
          .input_ranges = {1, 0, 2, 3, 5, 100, 101, 102, 104},
          .differential = variant.differential,
          .inputs = {{.hookups = Connector37(variant),
                      .trims = is_reduced ? reduced : all,
                      .pivot = kZeroVolts}},
          // The reduced board's unipolar 0 V is set to read 5.
          .input_bias = is_reduced && !SpanOf(variant.range).bipolar() ? 5.0 : 0};
}

// One output pot changes its job with the range. On a bipolar range `coarse` is a coarse offset
// and `gain` sets the gain; on a unipolar one `coarse` sets the gain and `gain` is out of circuit.
// For output 0, a residual of 2 on pot 8 thus shifts a bipolar range by 50 counts, but moves the
// top of a unipolar one by 2.
TrimPotModel FendrilE(const Variant& variant) {
  const auto output = [&](int channel, int pin, int coarse, int fine, int gain) {
    return VoltageOutput(variant, channel, pin, 19,
                         {{coarse, kCoarseOffset, kBipolarRanges},
                          {coarse, kGain, kUnipolarRanges},
                          {fine, kOffset},
                          {gain, kGain, kBipolarRanges}});
  };
  return {.name = "FendrilE",
          .range = variant.range,
          .answers = {ChannelAnswer(variant)},
          .input_ranges = BinaryGainRanges(),
          .differential = variant.differential,
          .inputs = {{.hookups = Connector37(variant),
                      .trims = {{0, kAmplifierOffset}, {1, kOffset}, {2, kGain}},
                      .pivot = kMidScale}},
          .outputs = {output(0, 9, 8, 5, 6), output(1, 27, 7, 3, 4)},
          .picture = 293,
          // The middle is set a count low and the top a count high, which puts the bottom 3 low.
          .input_bias = 3};
}

// Only the name and the bias differ from FendrilE; pots, pins, outputs and picture are shared.
TrimPotModel FendrilEq(const Variant& variant) {
  TrimPotModel model = FendrilE(variant);
  model.name = "FendrilEq";
  // The middle is set a count low, and the gain midway between its two targets.
  model.input_bias = 1.5;
  return model;
}

// With a choice of source, the inputs are set for 4 to 20 mA.
TrimPotModel FendrilG(const Variant& variant) {
  // A non-empty choice turns the whole input into a current loop with a 100 ohm shunt.
  // `input_ranges` is then empty, so the loop's own span is the narrowest and amplifier pot 0 has
  // its full leverage, while pot 2 has none, as the span does not start at 0.
  const bool loop = !variant.choice.empty();
  // A loop is wired differentially even if the Variant says otherwise, so pins 2 and 49 must both
  // be grounded. This value, not the Variant's, has to go to Connector.
  const bool differential = variant.differential || loop;
  return {
      .name = "FendrilG",
      .range = loop ? dq::k4To20Milliamps : variant.range,
      .answers = loop ? std::vector{variant.choice} : std::vector<std::string>{},
      .read_ranges = loop ? std::vector<int>{} : std::vector{dq::kBip5Volts},  // The amplifier's.
      .input_ranges = loop ? std::vector<int>{} : BinaryGainRanges(),
      .inputs = {{.hookups = Connector({.differential = differential}, "1", "2", "49"),
                  .trims = {{0, kAmplifierOffset},
                            {1, kOffset},
                            {2, kOffset, kUnipolarRanges},
                            {3, kOffset, kBipolarRanges},
                            {4, kGain}},
                  .shunt_ohms = loop ? 100.0 : 0}},
      .items = {{dq::kItemInputConfig, differential ? 24 : 48}, {dq::kItemInputType, loop ? 0 : 1}},
      .picture = 320};
}

// Pot 0 is the offset on unipolar ranges, pot 1 on bipolar ones. The bias is 1.5 counts for each
// quarter of the range between the offset's point and the far end: 2 * 1.5 = 3 from the middle, 4
// * 1.5 = 6 from the bottom.
TrimPotModel FendrilH(const Variant& variant) {
  std::vector<int> ranges = BinaryGainRanges();
  // This range is added only when it is the one to be trimmed.
  if (variant.range == dq::kUni2Volts) ranges.push_back(variant.range);
  return {.name = "FendrilH",
          .bits = 16,
          .range = variant.range,
          .input_ranges = ranges,
          .inputs = {{.hookups = Channel0("37", {"19"}),
                      .trims = {{0, kOffset, kUnipolarRanges},
                                {1, kOffset, kBipolarRanges},
                                {3, kGain},
                                {4, kAmplifierOffset}},
                      .pivot = kZeroVolts}},
          .picture = 289,
          // The gain targets are rounded down by up to 1.5 counts, a quarter of the range from the
          // midpoint. The far end lies two or four quarters from where the offset is trimmed.
          .input_bias = SpanOf(variant.range).bipolar() ? 3.0 : 6.0};
}

// The gain pot turns about mid-scale on unipolar ranges too, so there it moves 0 V, unlike on the
// FendrilH. An offset set at the middle is not upset by the gain. Each output has a return pin of
// its own.
TrimPotModel FendrilKw(const Variant& variant) {
  return {.name = "FendrilKw",
          .bits = 16,
          .range = variant.range,
          .answers = {ChannelAnswer(variant)},
          .input_ranges = BinaryGainRanges(),
          .differential = variant.differential,
          .inputs = {{.hookups = Connector(variant, "2", "3", "18"),
                      .trims = {{0, kOffset, kUnipolarRanges},
                                {1, kOffset, kBipolarRanges},
                                {3, kGain},
                                {4, kAmplifierOffset}},
                      .pivot = kMidScale}},
          .outputs = {VoltageOutput(variant, 0, 36, 35, {{6, kOffset}, {26, kGain}}),
                      VoltageOutput(variant, 1, 38, 37, {{7, kOffset}, {27, kGain}})},
          .picture = 287};
}

// With 12 bits a count is 16 times as large a part of the range as on the FendrilKw. Filling
// `output_ranges` makes Circuit take an output's span from the range that software sets with the
// code, instead of from the fixed `span`.
TrimPotModel FendrilKn(const Variant& variant) {
  TrimPotModel model = FendrilKw(variant);
  model.name = "FendrilKn";
  model.bits = 12;
  model.output_ranges = {1, 0, 100, 101};
  return model;
}

// A single offset pot, 1, serves bipolar and unipolar ranges alike.
TrimPotModel FendrilL(const Variant& variant) {
  return {.name = "FendrilL",
          .bits = 16,
          .range = variant.range,
          .input_ranges = BinaryGainRanges(),
          .differential = variant.differential,
          .inputs = {{.hookups = Connector(variant, "36", "35", "37"),
                      .trims = {{1, kOffset}, {3, kGain}, {4, kAmplifierOffset}},
                      .pivot = kZeroVolts}},
          .picture = 209};
}

// With no inputs or outputs, the board is judged by pot 62 alone, and the default range plays no
// part. The reference's count is 9.9 / 4096, about 2.4 mV.
TrimPotModel FendrilR(const Variant& /*variant*/) {
  return {.name = "FendrilR", .references = {{"A/D reference", 62, "TP2", "1", 9.9}}};
}

// The switch starts at 0, so the input gives no reading until it is moved to CAL. At 10 mV per
// kelvin, 298.15 K is 2.9815 V, about 9770 of the 16384 counts over 5 V.
TrimPotModel FendrilV(const Variant& /*variant*/) {
  return {.name = "FendrilV",
          .bits = 14,
          .range = dq::kUni5Volts,
          .thermometer = true,
          .inputs = {{.hookups = Channel0("37", {"17"}),
                      .trims = {{108, kOffset}, {109, kGain}},
                      .needs = {{"S1 at CAL", 1}}}},
          .switches = {{"S1 at CAL", 0}}};
}

}  // namespace sim
