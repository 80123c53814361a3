/*
 * Builds the models of expansion boards, which feed their signals into inputs of a parent. Each
 * starts from OnParent, and the helpers then append inputs, references, configuration items and
 * pictures to that same model. The order matters: the cold junction is read from the model's
 * expansion, so that must be filled in first, and code that finds a channel by its place in
 * `inputs` must run before anything else is put ahead of it.
 */
#include "sim/trim_pot/shorthand.h"

namespace sim {
namespace {

using sys::Format;

// The two pictures of a board.
constexpr unsigned kFirstHalf = 398;
constexpr unsigned kSecondHalf = 397;

// The parent's number for a channel behind one of its inputs.
int Behind(int parent_input, int channel) { return (parent_input + 1) * 16 + channel; }

// A 3-wire channel senses its plus side on the excitation lead.
Item Wiring(int parent_input, int channel, bool three_wire) {
  // The channel is entered under its number behind the parent: channel 3 on parent input 1 is (1 +
  // 1) * 16 + 3 = 35. These numbers start at 16, clear of the parent's own 0 to 15.
  return {dq::kItemChannelWiring, three_wire ? 2 : 1, Behind(parent_input, channel),
          dq::kExpansionChannelInfo};
}

// The model must already have its expansion. A channel of 0 or below means no sensor, and nothing
// is added. The sensor's voltage comes on top of what is applied: a room at 25 degrees would give
// 0.6 V. With an empty `quiet_input` it reads without wiring; otherwise it gives no reading while
// that input floats.
void AddColdJunction(TrimPotModel& model, const std::vector<Hookup>& quiet_input) {
  constexpr double kVoltsPerDegree = 0.024;
  const int channel = model.expansion->cold_junction;
  if (channel <= 0) return;
  model.inputs.push_back({.name = "Cold junction",
                          .channel = channel,
                          .hookups = quiet_input,
                          .trims = {{63, kOffset}},
                          .sensor_volts = kVoltsPerDegree * Bench::kRoomCelsius});
}

// Sixteen channels take pots 91 to 106, and 107 is the gain pot in Conditioner, so there is no
// room for more. The error is counted in 1/4096 of the 1 mA.
void AddCurrentSource(TrimPotModel& model, int channel, unsigned picture) {
  model.references.push_back({Format("Ch %d current", channel), 91 + channel,
                              ChannelPin(channel, "+Iexc"), ChannelPin(channel, "-Iexc"), 1.0,
                              Unit::kMilliamps});
  model.picture_of_pot[91 + channel] = picture;
}

// What the OskelF and the OskelG share: an excitation supply, an amplifier for each channel, and
// behind the multiplexer a stage that can be switched to x2.5.
TrimPotModel Conditioner(const char* name, const Variant& variant, int channels,
                         int first_offset_pot) {
  constexpr int kParentInput = 1;
  // Here 2 is a code for x2.5, not a factor. Only then is gain pot 107 in circuit and a bias due:
  // on a range that reaches 10 V it is 10 / 2.5 = 4 counts.
  const bool x25 = variant.board_gain == 2;
  TrimPotModel model = OnParent(name, variant, {.first_bank = kParentInput});
  model.picture = kSecondHalf;
  // An excitation of 0 stands for 0.5 V; any other value is itself the voltage.
  model.references = {{"Excitation reference", 64, "TP4", "TP1", 10.25},
                      {"Excitation voltage", 65, "Vexc top row", "TP1",
                       variant.excitation == 0 ? 0.5 : variant.excitation}};
  model.picture_of_pot = {{64, kSecondHalf}, {65, kSecondHalf}, {107, kSecondHalf}};
  model.switches = {{"Ch 0 gain", variant.first_channel_gain}};
  model.items.insert(model.items.end(),
                     {{dq::kItemExcitationVolts, variant.excitation, 0, dq::kExpansionInfo},
                      {dq::kItemBoardGain, variant.board_gain, 0, dq::kExpansionInfo},
                      {dq::kItemChannelGain, variant.first_channel_gain, Behind(kParentInput, 0),
                       dq::kExpansionChannelInfo}});
  for (int c = 0; c < channels; ++c) {
    // The hookups are alternatives, and Circuit takes the first that is properly wired. Channel 0
    // alone has a gain switch, whose position multiplies the stage's gain: at 10 and x2.5, 0.1 V
    // reaches the parent as 2.5 V.
    Input input{.name = Format("Ch %d", c),
                .channel = Behind(kParentInput, c),
                .hookups = {Terminals(c, "+Sense", "-Sense", "-P"),
                            variant.three_wire[c] ? Terminals(c, "+Iexc", "+Sense", "-Iexc")
                                                  : Terminals(c, "+Sense", "-Sense", "-Iexc")},
                .trims = {{first_offset_pot + c, kOffset}},
                .pivot = kZeroVolts,
                .gain = x25 ? 2.5 : 1,
                .gain_switch = c == 0 ? "Ch 0 gain" : ""};
    if (x25) input.trims.push_back({107, kGain});
    model.inputs.push_back(input);
    model.items.push_back(Wiring(kParentInput, c, variant.three_wire[c]));
    // The first half of the channels is on the first picture: 0 to 7 of 16, or 0 to 3 of 8.
    model.picture_of_pot[first_offset_pot + c] = c < channels / 2 ? kFirstHalf : kSecondHalf;
  }
  // The gain is set a count low at 2.5 V, and that grows towards the end of the range.
  if (x25) model.input_bias = SpanOf(variant.range).high / 2.5;
  return model;
}

}  // namespace

// The 16 offset pots are 75 to 90.
TrimPotModel OskelF(const Variant& variant) { return Conditioner("OskelF", variant, 16, 75); }

// The 8 offset pots are 67 to 74. What Conditioner made is then adjusted, which relies on
// `inputs[c]` being channel c.
TrimPotModel OskelG(const Variant& variant) {
  TrimPotModel model = Conditioner("OskelG", variant, 8, 67);
  for (int c = 0; c < 8; ++c) {
    std::vector<Hookup>& hookups = model.inputs[c].hookups;
    if (variant.three_wire[c])
      hookups.erase(hookups.begin());  // Its -Sense is then out of circuit.
    AddCurrentSource(model, c, c < 4 ? kFirstHalf : kSecondHalf);
  }
  // Conditioner leaves this unset, and AddColdJunction reads it on the next line.
  model.expansion->cold_junction = variant.cold_junction;
  AddColdJunction(model, {});
  // This replaces the picture that Conditioner gave pot 64, so it must come after that call.
  model.picture_of_pot[63] = model.picture_of_pot[64] = kFirstHalf;
  return model;
}

// Unlike in Conditioner, `board_gain` is a plain factor here, multiplied by the position of S2: 2
// and 7 make 14, so 0.1 V reaches the parent as 1.4 V. The bias on a bipolar parent grows with it,
// 5 * 2 = 10 counts.
TrimPotModel OskelH(const Variant& variant) {
  TrimPotModel model = OnParent("OskelH", variant, {});
  model.answers = {variant.choice.empty() ? "RTD IS Connected" : variant.choice};
  model.picture = kSecondHalf;
  model.picture_of_pot = {{66, kSecondHalf}};
  model.switches = {{"S2 gain select", variant.gain_select},
                    {"Ch 0 wires", variant.three_wire[0] ? 3 : 4}};
  model.items.insert(model.items.end(),
                     {{dq::kItemBoardGain, variant.board_gain, 0, dq::kExpansionInfo},
                      {dq::kItemGainSelect, variant.gain_select, 0, dq::kExpansionInfo}});

  // Only a 3-wire channel has an amplifier of its own ahead of the common one.
  const auto add_channel = [&](int c, bool three_wire) {
    // All channels share offset pot 66; a 3-wire one adds its own, 75 + c, so the two residuals
    // add up and the common pot has to be right before the channel's own can be.
    Input input{.name = three_wire ? Format("Ch %d", c) : "Common amplifier",
                .channel = Behind(0, c),
                .hookups = {Terminals(c, three_wire ? "+Iexc" : "+Sense", "-Sense", "-Iexc")},
                .trims = {{66, kOffset}},
                .gain = static_cast<double>(variant.board_gain),
                .gain_switch = "S2 gain select"};
    if (three_wire) input.trims.push_back({75 + c, kOffset});
    // Channel 0 can stand in the list twice under one number, and the wires switch decides which
    // entry Circuit finds.
    if (c == 0) input.needs = {{"Ch 0 wires", three_wire ? 3 : 4}};
    model.inputs.push_back(input);
  };
  // This entry lets the common amplifier be seen by itself once the switch is put to 4. If channel
  // 0 has four wires already, the loop below adds the same entry.
  if (variant.three_wire[0]) add_channel(0, false);
  for (int c = 0; c < 16; ++c) {
    add_channel(c, variant.three_wire[c]);
    model.items.push_back(Wiring(0, c, variant.three_wire[c]));
    // The picture is stored before the next line reads it back for the current source's pot.
    model.picture_of_pot[75 + c] = c < 8 ? kFirstHalf : kSecondHalf;
    AddCurrentSource(model, c, model.picture_of_pot[75 + c]);
  }
  // On a bipolar parent the common amplifier is set to read 0 with 5 counts applied.
  if (SpanOf(variant.range).bipolar()) model.input_bias = 5.0 * variant.board_gain;
  return model;
}

TrimPotModel Oskelxx(const Variant& variant) {
  // There are two entries, so `banks` must not exceed 2. The banks start at channels (2 + 1) * 16
  // = 48 and (5 + 1) * 16 = 96.
  constexpr int kParentInputs[] = {2, 5};
  TrimPotModel model =
      OnParent("Oskelxx", variant,
               {kParentInputs[0], variant.banks > 1 ? kParentInputs[1] : dqOskel::kNoChannel,
                variant.cold_junction});
  if (variant.banks > 1) model.answers = {variant.channel == 0 ? "Chan 0 - 15" : "Chan 16 - 31"};
  // Bank 0 has coarse pot 42 and fine pot 44, bank 1 has 43 and 45. Only the bank that `channel`
  // names is judged, so it must be below `banks`, or neither bank counts.
  for (int bank = 0; bank < variant.banks; ++bank) {
    model.inputs.push_back({.name = Format("Bank %d", bank),
                            .channel = Behind(kParentInputs[bank], 0),
                            .hookups = {Terminals(16 * bank)},
                            .trims = {{42 + bank, kCoarseOffset}, {44 + bank, kOffset}},
                            .judged = bank == variant.channel});
  }
  // An open multiplexer saturates its amplifier, which disturbs the sensor.
  AddColdJunction(model, {Terminals(0)});
  return model;
}

}  // namespace sim
