/*
 * Builds the models of analog output boards from a Variant: which pins each output uses, what it
 * spans, which pots trim it and whether it is judged. Apart from TessokB, the boards start from
 * OutputBoard, which makes one output per table row, and some then alter the model they get back.
 * TessokB fills its outputs itself, because each of its converters drives three signals that share
 * pots. No state is kept between calls.
 */
#include "sim/trim_pot/shorthand.h"

namespace sim {
namespace {

// One row of a board's table. The row's position gives the channel number; the pin does not.
struct Channel {
  int pin;
  int offset_pot;
  int gain_pot;
};

// The top code gives 20 mA.
constexpr Span kLoop = {4, 4 + 16.0 * 4096 / 4095};

TrimPotModel OutputBoard(const char* name, const Variant& variant, int ground,
                         const std::vector<Channel>& channels) {
  TrimPotModel model{.name = name,
                     .type = variant.type,
                     .range = variant.range,
                     .answers = {ChannelAnswer(variant)}};
  for (const auto& [pin, offset_pot, gain_pot] : channels) {
    // The size is read before the push, so the first row becomes channel 0. VoltageOutput marks as
    // judged only the row whose number equals the variant's channel.
    model.outputs.push_back(VoltageOutput(variant, model.outputs.size(), pin, ground,
                                          {{offset_pot, kOffset}, {gain_pot, kGain}}));
  }
  return model;
}

}  // namespace

// Each converter multiplies its reference into a unipolar stage, which feeds an inverting bipolar
// stage and a current sink.
TrimPotModel TessokB(const Variant& variant) {
  constexpr double kExternalVolts = -7.5;
  // Pots recur across the signals: 5 is the gain of channel 0's unipolar stage, the offset of its
  // bipolar stage and the gain of its loop.
  constexpr struct {
    const char *minus_5_volts, *minus_10_volts, *unipolar, *bipolar, *loop;
    int unipolar_offset, unipolar_gain, bipolar_gain, loop_offset;
  } kChannels[] = {{"21", "20", "24", "23", "25", 4, 5, 3, 8},
                   {"15", "14", "18", "17", "19", 1, 2, 0, 7}};

  // A reference of 0 means an external one: the full scale becomes 7.5 V, and -7.5 joins the job's
  // answers.
  const bool external = variant.reference == 0;
  const double full_scale = external ? -kExternalVolts : variant.reference;
  const std::string stage = variant.choice.empty() ? "Unipolar" : variant.choice;
  TrimPotModel model{.name = "TessokB", .answers = {stage, ChannelAnswer(variant)}};
  if (external) model.answers.push_back(sys::Format("%.1f", kExternalVolts));
  for (int c = 0; c < 2; ++c) {
    const auto& channel = kChannels[c];
    const auto add = [&](const std::string& kind, const Pin& pin, Span span, int offset,
                         int gain) -> Output& {
      // The choice must match a kind letter for letter, or no output is judged.
      Output output{sys::Format("D/A %d ", c) + kind,
                    c,
                    pin,
                    "2",
                    span,
                    {{offset, kOffset}, {gain, kGain}},
                    c == variant.channel && kind == stage};
      // Pot 6 sets the on-board reference and so scales all the outputs. With an external
      // reference it has no effect on them and is left out.
      if (!external) output.trims.push_back({6, kGain});
      // The reference returned points into the vector and may dangle after the next add, so
      // callers use it at once.
      return model.outputs.emplace_back(output);
    };
    add("Unipolar", channel.unipolar, {0, full_scale}, channel.unipolar_offset,
        channel.unipolar_gain);
    // The span runs downwards because the stage inverts: with a 5 V reference, code 0 gives +5 V
    // and the width is -10 V. Code that needs the size must take the absolute value, as
    // TrimPotBoard::Limit does.
    add("Bipolar", channel.bipolar, {full_scale, -full_scale}, channel.unipolar_gain,
        channel.bipolar_gain)
        .pivot = kMidScale;
    add("4 to 20mA", channel.loop, kLoop, channel.loop_offset, channel.unipolar_gain).unit =
        Unit::kMilliamps;
    for (const auto& [pin, volts] :
         {std::pair{channel.minus_5_volts, -5.0}, {channel.minus_10_volts, -10.0}}) {
      // The reference pins of both channels hang on the one pot 6. PotLabels visits references
      // first, so that pot is labelled "Reference" and not after an output's gain.
      model.references.push_back({.name = "Reference",
                                  .pot = 6,
                                  .plus = pin,
                                  .minus = "2",
                                  .nominal = volts,
                                  .section = Section::kOutput,
                                  .judged = !external});
    }
    model.items.push_back({dq::kItemDACRange, variant.reference, c});
  }
  // The bipolar stage's code 0 is set a count short of the reference.
  if (stage == "Bipolar") model.output_bias = 1;
  return model;
}

// Channel n has pin n + 1, offset pot 2n + 1 and gain pot 2n; channel 7 has pin 8 and pots 15 and
// 14.
TrimPotModel Tessokxx(const Variant& variant) {
  return OutputBoard("Tessokxx", variant, 20,
                     {{1, 1, 0},
                      {2, 3, 2},
                      {3, 5, 4},
                      {4, 7, 6},
                      {5, 9, 8},
                      {6, 11, 10},
                      {7, 13, 12},
                      {8, 15, 14}});
}

TrimPotModel TessokHq(const Variant& variant) {
  TrimPotModel model = Tessokxx(variant);
  model.name = "TessokHq";
  for (Output& output : model.outputs) {
    // Only the span and unit change; pins, pots and the judged channel stay. The unit also makes
    // SetUpBench add the +Vs and -Vs pins.
    output.span = kLoop;
    output.unit = Unit::kMilliamps;
  }
  return model;
}

TrimPotModel TessokK(const Variant& variant) {
  TrimPotModel model =
      OutputBoard("TessokK", variant, 5, {{1, 6, 26}, {2, 7, 27}, {3, 8, 28}, {4, 9, 29}});
  // All four outputs are judged, so the answer naming a single channel is dropped.
  model.answers.clear();
  for (Output& output : model.outputs) {
    output.pivot = kLowEnd;
    output.judged = true;
  }
  return model;
}

// The board lies with the job's side up. The pots on its other side cannot be reached.
TrimPotModel TessokR(const Variant& variant) {
  constexpr int kFirstOnTheBack = 4;
  TrimPotModel model = OutputBoard(
      "TessokR", variant, 20, {{1, 4, 5}, {3, 6, 7}, {5, 0, 1}, {7, 2, 3}, {9, 0, 1}, {11, 3, 2}});
  // The table uses pots 0 to 3 on both sides: pot 0 belongs to channels 2 and 4. Clearing the
  // trims of the far side leaves each number with one output. For channel 4, channels 0 to 3 lose
  // theirs.
  const bool back_up = variant.channel >= kFirstOnTheBack;
  for (Output& output : model.outputs) {
    if ((output.channel >= kFirstOnTheBack) != back_up) output.trims.clear();
  }
  model.picture = 209;
  return model;
}

TrimPotModel MorvekR(const Variant& variant) {
  if (variant.type != 0x704) {
    return OutputBoard("MorvekR", variant, 20,
                       {{18, 1, 0}, {16, 3, 2}, {14, 5, 4}, {12, 7, 6}, {2, 9, 8}, {1, 11, 10}});
  }
  // The two-channel board has a pin for each polarity.
  if (SpanOf(variant.range).bipolar())
    return OutputBoard("MorvekR", variant, 2, {{23, 1, 0}, {17, 3, 2}});
  return OutputBoard("MorvekR", variant, 2, {{24, 1, 0}, {18, 3, 2}});
}

}  // namespace sim
