#include "sim/paced/circuit.h"

// Limits are in counts of the path's own converter. Each adds up the windows and trim steps that
// the searches leave, carried out to the end of the range; an output also inherits the error of the
// input that measured it.
namespace sim::paced {
namespace {

using enum Adjustment::Moves;
using enum ChipWiring::Part;
using enum Trim::Byte;

constexpr Span Bipolar(double volts) { return {-volts, volts}; }
constexpr Span Unipolar(double volts) { return {0, volts}; }

// VemrinA, C and D: four trims for each input range, and two for each output, on one chip.

Path RangeTrimmedInput(int bits) {
  const double coarse = bits == 12 ? 0.5 : 4;
  const double fine = bits == 12 ? 0.05 : 0.1;
  return {.bits = bits,
          .ranges = {{0x0, Bipolar(10), {80}},
                     {0x1, Bipolar(5), {82}},
                     {0x4, Bipolar(0.5), {88}},
                     {0x7, Bipolar(0.05), {94}}},
          .adjustments = {{kOffset, {{0, {5}, coarse, 0, kHigh}, {0, {4}, fine, 0, kLow}}},
                          {kGain, {{0, {6}, -2 * coarse, 1, kHigh}, {0, {7}, -2 * fine, 1, kLow}}}},
          // Zero is within 0.5 and the reference, at 0.9 of full scale, within 0.5 of a rounded
          // target. At the negative end that makes 0.5 + (0.5 + 1) / 0.9, and a fine step.
          .limit = 2.3};
}

Model RangeTrimmed(const char* name, std::vector<int> types, int input_bits, Path output) {
  return {.name = name,
          .types = std::move(types),
          .multiplexer = {.enable = 0x200,
                          .ground = 8,
                          .outputs = {14, 15},
                          .references = {{9, 1, 9}, {10, 2, 4.5}, {11, 5, 0.45}, {12, 8, 0.045}}},
          .chips = {{kDac8800, 0x001}},
          .input = RangeTrimmedInput(input_bits),
          .output = std::move(output)};
}

Path BipolarOutput(int bits, double offset_step, double gain_step, double limit) {
  return {.bits = bits,
          .ranges = {{0, Bipolar(10), {112, 116}}},
          .adjustments = {{kOffset, {{0, {0, 2}, offset_step, 0, kHigh}}},
                          {kGain, {{0, {1, 3}, gain_step, 1, kHigh}}}},
          .limit = limit};
}

// The outputs end within an offset step and half a gain step of the input, whose 2.3 counts are a
// sixteenth of that to the VemrinC.
Model VemrinA() { return RangeTrimmed("VemrinA", {93, 94}, 12, BipolarOutput(12, 0.3, 0.6, 2.9)); }
Model VemrinC() {
  return RangeTrimmed("VemrinC", {99, 100}, 16, BipolarOutput(12, 0.2, 0.4, 0.55));
}
Model VemrinD() {
  return RangeTrimmed("VemrinD", {111, 120, 121}, 16, BipolarOutput(16, 0.6, -1.2, 3.5));
}

// VemrinB, E, F and G: one set of input trims for all ranges, around the gain stage.

Model PrePostAdjusted(const char* name, std::vector<int> types, int bits) {
  return {
      .name = name,
      .types = std::move(types),
      .multiplexer = {.enable = 0x200, .ground = 6, .outputs = {5, 4}, .references = {{14, 1, 5}}},
      .chips = {{kAd8804, 0x004}},
      .input = {.bits = bits,
                .ranges = {{0x0, Bipolar(10), {80}},
                           {0x1, Bipolar(5), {80}},
                           {0x9, Unipolar(10), {80}},
                           {0x7, Bipolar(0.05), {80}}},
                .adjustments = {},
                .limit = 0},
      .output = {.bits = bits,
                 .ranges = {{0, Bipolar(10), {112, 116}}, {2, Unipolar(10), {114, 118}}},
                 .adjustments = {},
                 .limit = 0}};
}

Model VemrinF() {
  Model model = PrePostAdjusted("VemrinF", {102}, 16);
  model.chips.push_back({kAd8804, 0x400});
  model.input.adjustments = {
      {kPreGainOffset, {{0, {0}, -4, 1, kHigh}, {0, {1}, 0.1, 1, kLow}}},
      {kOffset, {{0, {2}, 2, 0, kHigh}, {0, {3}, 0.1, 0, kLow}}},
      {kGain, {{0, {4}, 8, 2, kHigh}, {0, {5}, 0.2, 2, kLow}}},
      {kUnipolarOffset, {{0, {6}, -2, 3, kHigh}, {0, {7}, 0.1, 3, kLow}}},
  };
  // The offsets agree within 0.2, and the gain is within a fine step at full scale.
  model.input.limit = 0.3;
  model.output.adjustments = {
      {kOffset, {{1, {0, 4}, 2, 0, kHigh}, {1, {1, 5}, 0.1, 0, kLow}}},
      {kGain, {{1, {2, 6}, -4, 1, kHigh}, {1, {3, 7}, -0.2, 1, kLow}}},
  };
  // Zero is within 0.25 of a unipolar count, half a step on top of the input's offset; it counts
  // twice at the negative end of a bipolar output, beside the input's 0.3.
  model.output.limit = 0.8;
  return model;
}

Model VemrinB() {
  Model model = VemrinF();
  model.name = "VemrinB";
  model.types = {95, 96, 97, 98};
  model.chips.pop_back();
  model.input.ranges.back() = {0x6, Bipolar(0.1), {80}};
  std::swap(model.output.ranges[0].control, model.output.ranges[1].control);
  model.output.adjustments = {{kOffset, {{0, {10, 11}, -0.4, 0, kLow}}},
                              {kGain, {{0, {8, 9}, 0.8, 1, kLow}}}};
  model.output.limit += 0.8;  // Twice half an offset step, and half a gain step.
  return model;
}

Model TwelveBitPrePostAdjusted(const char* name, std::vector<int> types) {
  Model model = PrePostAdjusted(name, std::move(types), 12);
  model.input.adjustments = {{kPreGainOffset, {{0, {0}, -0.25, 1, kHigh}}},
                             {kOffset, {{0, {1}, -0.2, 0, kHigh}}},
                             {kGain, {{0, {3}, -0.4, 2, kHigh}}},
                             {kUnipolarOffset, {{0, {2}, -0.2, 3, kHigh}}}};
  // Half a step of offset and of gain, and the 0.2 that the pre-gain flaw leaves in the post-gain
  // trim, which is set first and only once.
  model.input.limit = 0.5;
  model.output.adjustments = {{kOffset, {{0, {5, 8}, -0.3, 0, kHigh}, {0, {4, 7}, -0.05, 0, kLow}}},
                              {kGain, {{0, {6, 9}, -0.3, 1, kHigh}}}};
  // The input's offset of 0.3 counts twice, beside its gain and half a gain step of the output's.
  model.output.limit = 1;
  return model;
}

// Jovark.

Multiplexer JovarkMultiplexer(double low_reference) {
  return {
      .enable = 0x40,
      .ground = 0,
      .outputs = {6, 7},
      .references = {{1, 1, 9.2}, {2, 2, 4.6}, {3, 3, 2.3}, {4, 4, 1.15}, {5, 5, low_reference}}};
}

struct Steps {
  double coarse;
  double fine;
};

Path JovarkOutput(Steps offset, Steps gain, double limit) {
  return {
      .bits = 16,
      .ranges = {{0, Bipolar(5), {94, 102}},
                 {1, Bipolar(10), {96, 104}},
                 {2, Unipolar(5), {98, 106}},
                 {3, Unipolar(10), {100, 108}}},
      .adjustments =
          {{kOffset, {{0, {2, 3}, -offset.coarse, 0, kHigh}, {0, {6, 7}, -offset.fine, 1, kHigh}}},
           {kGain, {{0, {1, 5}, -gain.coarse, 0, kLow}, {0, {0, 4}, -gain.fine, 1, kLow}}}},
      .limit = limit};
}

Model JovarkA() {
  return {.name = "JovarkA",
          .types = {29, 87},
          .multiplexer = JovarkMultiplexer(0.05),
          .chips = {{kDac8800, 0x01}, {kAd8402, 0x02}},
          .input = {.bits = 16,
                    .ranges = {{0x0, Bipolar(10), {79}},
                               {0x1, Bipolar(5), {81}},
                               {0x2, Bipolar(2.5), {83}},
                               {0x3, Bipolar(1.25), {85}},
                               {0x8, Unipolar(10), {87}},
                               {0x9, Unipolar(5), {89}},
                               {0xA, Unipolar(2.5), {91}},
                               {0xB, Unipolar(1.25), {93}}},
                    .adjustments = {{kOffset, {{1, {1}, 0.3, 0, kLow}}},
                                    {kGain, {{1, {0}, -1.3, 0, kHigh}}}},
                    // Unipolar: the offset's window of 0.4 and a step, and the slope's window,
                    // which is one count over the span.
                    .limit = 1.7},
          // The input's slope and the output's own are each within a count; zero is within 0.4.
          .output = JovarkOutput({0.5, 0.05}, {4, 0.25}, 2.4)};
}

Model JovarkKe() {
  return {.name = "JovarkKe",
          .types = {53, 54, 55},
          .daq_active = 0x4,
          .multiplexer = JovarkMultiplexer(0.55),
          .chips = {{kDac8800, 0x01}, {kDac8800, 0x02}},
          .input = {.bits = 16,
                    .ranges = {{0x0, Bipolar(5), {78}},
                               {0x1, Bipolar(2.5), {80}},
                               {0x2, Bipolar(1.25), {82}},
                               {0x3, Bipolar(0.625), {84}},
                               {0x9, Unipolar(5), {88}},
                               {0xA, Unipolar(2.5), {90}},
                               {0xB, Unipolar(1.25), {92}},
                               {0x8, Unipolar(10), {86}}},
                    .adjustments = {{kOffset, {{1, {4}, -3, 1, kLow}, {1, {5}, -0.15, 0, kLow}}},
                                    {kGain, {{1, {0}, -6, 1, kHigh}, {1, {1}, -0.25, 0, kHigh}}}},
                    // Zero is within 0.5 and the reference, at 0.88 of full scale, within 0.5 of a
                    // rounded target: 0.5 + (0.5 + 1) / 0.88 at the negative end, and a fine step.
                    .limit = 2.35},
          // Windows of a count for zero and for half the span, and the input's gain error of 1.7.
          // The offset trim is weak because the 10 V span is measured 40 counts short of clipping.
          .output = JovarkOutput({0.2, 0.125}, {4, 0.25}, 3.8)};
}

Model JovarkKo() {
  Model model = JovarkKe();
  model.name = "JovarkKo";
  model.is_jovark_ko = true;
  model.input.ranges.pop_back();
  // Windows of 0.125 for zero and 0.85 at full scale, and the input's 0.125 and 1.7.
  model.output = JovarkOutput({1, 0.125}, {16, 2.4}, 2.8);
  model.output.ranges = {{1, Bipolar(5), {94, 96}}};
  return model;
}

}  // namespace

std::vector<Model> Models() {
  return {VemrinA(),
          VemrinB(),
          VemrinC(),
          VemrinD(),
          TwelveBitPrePostAdjusted("VemrinE", {101}),
          VemrinF(),
          TwelveBitPrePostAdjusted("VemrinG", {103, 104}),
          JovarkA(),
          JovarkKe(),
          JovarkKo()};
}

}  // namespace sim::paced
