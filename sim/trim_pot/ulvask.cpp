/*
 * Describes multifunction boards and plain input boards as TrimPotModel values, each returned
 * whole from its Variant. Where an amplifier is fitted, the board type picks the highest gain, the
 * gain picks the list of ranges, and SensitiveRange picks from that list the range to read for the
 * amplifier's offset.
 */
#include "sim/trim_pot/shorthand.h"

namespace sim {
namespace {

// The amplifiers are fitted with binary gains, or with decades that reach 500 or 1000.
std::vector<int> AmplifierRanges(int highest_gain) {
  if (highest_gain == 8) return {1, 0, 2, 3, 5, 100, 101, 102, 104};
  if (highest_gain == 500) return {1, 0, 4, 7, 9, 100, 105, 106};
  // Any gain other than 8 and 500 ends here.
  return {1, 0, 4, 6, 7, 8, 9, 10, 100, 105, 106, 107};
}

// Pots 2 and 3 each act on one polarity only, so a unipolar and a bipolar range have separate
// offsets, while pot 1 is shared.
Input AmplifiedInput(const std::vector<Pin>& grounds) {
  return {.hookups = Channel0("37", grounds),
          .trims = {{0, kAmplifierOffset},
                    {1, kOffset},
                    {2, kOffset, kUnipolarRanges},
                    {3, kOffset, kBipolarRanges},
                    {4, kGain}}};
}

}  // namespace

TrimPotModel UlvaskA(const Variant& variant) {
  return {.name = "UlvaskA",
          .range = variant.range,
          .inputs = {{.hookups = Channel0("37", {"18"}),
                      .trims = {{0, kOffset, kBipolarRanges}, {1, kGain}}}}};
}

TrimPotModel UlvaskB(const Variant& variant) {
  const std::map<int, int> highest_gain = {{0xC04, 8}, {0xC05, 1000}};
  // A type that is not in the map gets the gains up to 500. UlvaskC has no such default: at()
  // throws for an unlisted type.
  const std::vector<int> ranges =
      AmplifierRanges(highest_gain.contains(variant.type) ? highest_gain.at(variant.type) : 500);
  // Having input ranges makes the board report its range as not fixed and adds the range's text to
  // the job. The outputs' pots 5 to 10 follow on from the input's 0 to 4.
  return {
      .name = "UlvaskB",
      .type = variant.type,
      .range = variant.range,
      .answers = {ChannelAnswer(variant)},
      .read_ranges = {dq::kBip5Volts, SensitiveRange(ranges)},
      .input_ranges = ranges,
      .differential = true,
      .inputs = {AmplifiedInput({"19", "11"})},
      .outputs = {VoltageOutput(variant, 0, 20, 21, {{5, kCoarseOffset}, {6, kOffset}, {7, kGain}}),
                  VoltageOutput(variant, 1, 1, 21,
                                {{8, kCoarseOffset}, {9, kOffset}, {10, kGain}})},
      .picture = 288,
      // A bipolar output's top code is set half a count high.
      .output_bias = SpanOf(variant.range).bipolar() ? 0.5 : 0};
}

TrimPotModel UlvaskC(const Variant& variant) {
  const std::map<int, int> highest_gain = {
      {0xC02, 8}, {0xC03, 1000}, {0xC06, 500}, {0x6002, 1000}, {0x6003, 8}};
  const int wiring = variant.differential ? 0 : 1;
  // The wiring goes into one of two items, and the other gets -1. A single-ended 0x6002 has -1 and
  // 1; a differential 0xC02 has 0 and -1.
  const bool later_series = variant.type >= 0x6000;
  const std::vector<int> ranges = AmplifierRanges(highest_gain.at(variant.type));
  return {.name = "UlvaskC",
          .type = variant.type,
          .range = variant.range,
          .read_ranges = {dq::kBip5Volts, SensitiveRange(ranges)},
          .input_ranges = ranges,
          .differential = variant.differential,
          .inputs = {variant.differential ? AmplifiedInput({"19", "11"}) : AmplifiedInput({"19"})},
          .items = {{dq::kItemInputConfig, later_series ? -1 : wiring},
                    {dq::kItemAlternateInputConfig, later_series ? wiring : -1}}};
}

TrimPotModel UlvaskEw(const Variant& /*variant*/) {
  // Pot 2 sets the A/D reference and thereby also the input's gain, so it appears in both lists.
  // The D/A reference belongs to the output section, where Limit applies the meter's window.
  return {
      .name = "UlvaskEw",
      .inputs = {{.hookups = Channel0("1", {"20"}),
                  .trims = {{0, kOffset}, {1, kGain}, {2, kGain}}}},
      .references = {{"A/D reference", 2, "HD1 1", "HD1 2", 1.6384},
                     {"D/A reference", 3, "HD1 3", "HD1 2", 5.0, Unit::kVolts, Section::kOutput}},
      .picture = 200};
}

}  // namespace sim
