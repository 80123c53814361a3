/*
 * Walks the user through trimming the offset and gain pots of the analog outputs. Each Calibrate
 * asks for a channel or range, then builds a list of steps that pair a pot with wiring
 * instructions and a page for one code, and hands it to RunTrimSteps. Once the sheet has closed,
 * Rest writes a last code to the outputs concerned. Three of the methods share TrimVoltageOutput,
 * and the 4 to 20 mA outputs share LoopSteps. The TessokB works out its own voltage steps, since
 * its targets depend on the reference.
 */
#include "manual/tessok/tessok_methods.h"

#include "device_interface/board.h"
#include "framework/result_texts.h"
#include "manual/dialogs/selection_dialogs.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"
#include "platform/ui/message_box.h"

using sys::Format;

namespace {

// Leaves an output at its resting code once the sheet has closed, or says why it could not and
// what it holds instead.
void Rest(const dqComponentNode& node, int channel, int range, unsigned code) {
  const dqErrResult& result = node.Board()->AOut(channel, range, code);
  if (result.ErrNo() == 0) return;
  ui::ShowMessage(NotPutBackText(result.ErrMsg(), Format("The output of DAC%d", channel),
                                 "it may still hold the last code that a page wrote to it"));
}

// Where one output is measured and trimmed.
struct Output {
  int plus_pin;
  int minus_pin;
  unsigned offset_pot;
  unsigned gain_pot;
};

constexpr int kGroundPin = 20;
constexpr char kLoopRangeLine[] = "Range: 4 to 20mA";

// Most boards have each channel's two pots side by side.
Output WithPairedPots(unsigned channel, int plus_pin, int minus_pin) {
  // Channel 0 has offset pot 1 and gain pot 0, channel 2 has 5 and 4.
  return {plus_pin, minus_pin, 2 * channel + 1, 2 * channel};
}

// Leaves the output at 0 V.
void TrimVoltageOutput(dqOldCalPageManager& pages, const VoltRange& range, unsigned channel,
                       const Output& output) {
  const Lines lines =
      VoltmeterLines(RangeLine(range), Leads::kCapitalised, output.plus_pin, output.minus_pin);
  const std::vector<TrimStep> steps = {
      {"DAC Offset", Pot::Index(output.offset_pot), lines,
       OutputPage(range.code, channel, range.zero_code(), 0.0)},
      {"DAC Gain", Pot::Index(output.gain_pot), lines,
       OutputPage(range.code, channel, range.max_code, range.top_volts)},
  };
  RunTrimSteps(pages, steps);
  Rest(pages.node(), channel, range.code, range.zero_code());
}

// The output sinks the loop's current into its plus pin.
std::vector<TrimStep> LoopSteps(unsigned channel, unsigned max_code, const Output& output) {
  const auto lines = [&](const char* adjust) -> Lines {
    return {kLoopRangeLine, "1. Connect the ammeter Positive lead to +Vs.",
            Format("2. Connect the ammeter Negative lead to pin %d.", output.plus_pin),
            Format("3. Connect the Vs Negative lead to pin %d.", output.minus_pin), adjust};
  };
  const auto page = [&](unsigned code) {
    return PageOf(&dqOldCalPageManager::AddDACIPage, /*range=*/0U, channel, code);
  };
  // Code 0 stands for 4 mA and the highest code for 20 mA, so the offset is trimmed at the loop's
  // low end and not at zero current.
  return {
      {"DAC Offset", Pot::Index(output.offset_pot), lines("4. Adjust the flashing pot for 4mA."),
       page(0)},
      {"DAC Gain", Pot::Index(output.gain_pot), lines("4. Adjust the flashing pot for 20mA."),
       page(max_code)},
  };
}

Output MorvekROutput(int board_type, unsigned channel, bool bipolar) {
  if (board_type == 0x704) {
    // On this board type the unipolar output is one pin above the bipolar one: channel 1 uses pin
    // 17 for bipolar and 18 for unipolar, any other channel 23 and 24.
    const int bipolar_pin = channel == 1 ? 17 : 23;
    return WithPairedPots(channel, bipolar ? bipolar_pin : bipolar_pin + 1, 2);
  }
  constexpr int kPins[] = {18, 16, 14, 12, 2, 1};
  // A channel beyond the six in the table falls back to the first pin, 18, which keeps the index
  // in bounds.
  return WithPairedPots(channel, kPins[channel < std::size(kPins) ? channel : 0], kGroundPin);
}

// The TessokB's range item tells which reference an output is jumpered to.
constexpr unsigned kExternalReference = 0;
constexpr unsigned kMinus5VoltReference = 5;
constexpr int kTessokBGroundPin = 2;

// By dqDACCalTypeDlg's type, then for channel 0 and the other. Both voltage stages and the loop
// follow the unipolar stage, whose gain pot therefore serves all three.
constexpr struct {
  const char* heading;
  // Each entry gives plus pin, minus pin, offset pot and gain pot. On channel 0, pot 5 is the gain
  // of the unipolar stage and of the loop but the offset of the bipolar stage, so turning it for
  // one type shifts the others. On the other channel pot 2 has this part.
  Output outputs[2];
} kTessokBTypes[] = {
    {"Range: Unipolar", {{24, kTessokBGroundPin, 4, 5}, {18, kTessokBGroundPin, 1, 2}}},
    {"Range: Bipolar", {{23, kTessokBGroundPin, 5, 3}, {17, kTessokBGroundPin, 2, 0}}},
    {kLoopRangeLine, {{25, kTessokBGroundPin, 8, 5}, {19, kTessokBGroundPin, 7, 2}}},
};

// The output's full scale, which is the reference inverted. Nothing when the user cancels.
std::optional<double> TessokBFullScale(dqOldCalPageManager& pages, unsigned reference) {
  // Any reference other than external or 5 counts as 10 V. An external reference entered as -8
  // gives a full scale of 8 V.
  if (reference != kExternalReference) return reference == kMinus5VoltReference ? 5.0 : 10.0;
  float volts = 0;
  return pages.GetVExtern(volts) ? std::optional<double>(-volts) : std::nullopt;
}

TrimStep TessokBReferenceStep(const char* heading, unsigned reference, unsigned channel,
                              double full_scale) {
  const int minus_5_volt_pin = channel == 0 ? 21 : 15;
  const int minus_10_volt_pin = channel == 0 ? 20 : 14;
  const int pin = reference == kMinus5VoltReference ? minus_5_volt_pin : minus_10_volt_pin;
  return {"VRef", Pot::Index(6),
          VoltmeterLines(heading, Leads::kCapitalised, pin, kTessokBGroundPin),
          ReferencePage(-full_scale)};
}

}  // namespace

dqTessokBCalMethod::dqTessokBCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqTessokBCalMethod::~dqTessokBCalMethod() = default;

void dqTessokBCalMethod::Calibrate(int /*which*/) {
  unsigned type = 0;
  unsigned channel = 0;
  unsigned reference = 0;
  if (!PageManager->DACCalType(type) || !SelectDACChannel(channel, reference)) return;
  SetResolution(Node->Board()->AOBitness());
  const bool loop = type == dqDACCalTypeDlg::kCurrentLoop;
  if (loop && reference != kMinus5VoltReference) {
    ui::ShowMessage("Board must be set for -5V ref to use 4-20mA range");
    return;
  }
  // Past the check above a loop has the -5 V reference, so TessokBFullScale returns 5.0 without
  // asking and the reference step below is included.
  if (loop) PageManager->Warn4To20();
  const auto full_scale = TessokBFullScale(Pages(), reference);
  if (!full_scale) return;

  const char* heading = kTessokBTypes[type].heading;
  const Output& output = kTessokBTypes[type].outputs[channel == 0 ? 0 : 1];
  // The bipolar stage inverts, so that its positive end is code 0.
  const bool bipolar = type == dqDACCalTypeDlg::kBipolar;
  // With 12 bits MaxCode is 4095: the bipolar offset is trimmed at code 2048, where the output
  // should be 0 V, and the unipolar one at code 0.
  const unsigned offset_code = bipolar ? (MaxCode + 1) / 2 : 0;
  const unsigned gain_code = bipolar ? 0 : MaxCode;
  // The top code lies one step short of full scale: 5 V and 12 bits give 5 * 4095 / 4096 = 4.9988
  // V. The multiplication comes first, in double, because MaxCode / (MaxCode + 1) in integers
  // would be 0.
  const double unipolar_top = *full_scale * MaxCode / (MaxCode + 1);
  MinVolts = 0;
  TopVolts = bipolar ? 2 * unipolar_top - *full_scale : unipolar_top;

  const Lines lines =
      VoltmeterLines(heading, Leads::kCapitalised, output.plus_pin, output.minus_pin);
  std::vector<TrimStep> steps = {
      {"DAC Offset", Pot::Index(output.offset_pot), lines,
       OutputPage(reference, channel, offset_code, MinVolts)},
      {"DAC Gain", Pot::Index(output.gain_pot), lines,
       OutputPage(reference, channel, gain_code, TopVolts)},
  };
  if (loop) steps = LoopSteps(channel, MaxCode, output);
  if (reference != kExternalReference) {
    // The reference goes first because the output scales with it: trimming it later would shift
    // the offset and gain already set. An external reference gets no such step.
    steps.insert(steps.begin(), TessokBReferenceStep(heading, reference, channel, *full_scale));
  }
  RunTrimSteps(Pages(), steps);
  Rest(*Node, channel, /*range=*/0, loop ? 0 : gain_code);
}

dqTessokHqCalMethod::dqTessokHqCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqTessokHqCalMethod::~dqTessokHqCalMethod() = default;

void dqTessokHqCalMethod::Calibrate(int /*which*/) {
  unsigned channel = 0;
  if (!PageManager->SetDACChannel(channel)) return;
  SetResolution(Node->Board()->AOBitness());
  // Plus pins count from 1: channel 2 is on pin 3, with offset pot 5 and gain pot 4.
  RunTrimSteps(Pages(),
               LoopSteps(channel, MaxCode, WithPairedPots(channel, channel + 1, kGroundPin)));
  Rest(*Node, channel, /*range=*/0, /*code=*/0);  // 4 mA.
}

dqTessokKCalMethod::dqTessokKCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqTessokKCalMethod::~dqTessokKCalMethod() = default;

void dqTessokKCalMethod::Calibrate(int /*which*/) {
  constexpr int kCommonPin = 5;
  const int channels = Node->Board()->AONumChans();
  unsigned code = 0;
  std::vector<TrimStep> steps;
  for (int k = 0; k < channels; ++k) {
    // The ranges are all collected before the sheet opens, so giving up at any channel drops the
    // steps gathered so far and none of them runs.
    if (!DACRange(k, code)) return;
    const auto range = LookUpOutputRange(code);
    if (!range) return;
    const Lines lines = VoltmeterLines(RangeLine(*range), Leads::kCapitalised, k + 1, kCommonPin);
    // Pin and pots follow from the channel: k = 2 has pin 3 and pots 8 and 28. The offset is
    // trimmed at code 0 against MinVolts.
    steps.push_back(
        {Format("DAC%d Offset", k), Pot::Number(6 + k), lines, OutputPage(code, k, 0, MinVolts)});
    steps.push_back({Format("DAC%d Gain", k), Pot::Number(26 + k), lines,
                     OutputPage(code, k, MaxCode, TopVolts)});
  }
  RunTrimSteps(Pages(), steps);
  for (int k = 0; k < channels; ++k) Rest(*Node, k, code, 0);
}

dqTessokRCalMethod::dqTessokRCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqTessokRCalMethod::~dqTessokRCalMethod() = default;

void dqTessokRCalMethod::Calibrate(int /*which*/) {
  constexpr unsigned kFront = 209;
  constexpr unsigned kBack = 207;
  constexpr struct {
    unsigned picture;
    Output output;
  } kChannels[] = {
      {kFront, {1, kGroundPin, 4, 5}}, {kFront, {3, kGroundPin, 6, 7}},
      {kFront, {5, kGroundPin, 0, 1}}, {kFront, {7, kGroundPin, 2, 3}},
      {kBack, {9, kGroundPin, 0, 1}},  {kBack, {11, kGroundPin, 3, 2}},
  };

  unsigned channel = 0;
  unsigned code = 0;
  if (!SelectDACChannel(channel, code) || channel >= std::size(kChannels)) return;
  // The picture has to match the channel before the steps run, since pot indexes recur on the two
  // sides: channels 2 and 4 both list pots 0 and 1.
  Node->SetBoardImage(kChannels[channel].picture);
  if (const auto range = LookUpOutputRange(code)) {
    TrimVoltageOutput(Pages(), *range, channel, kChannels[channel].output);
  }
}

dqTessokxxCalMethod::dqTessokxxCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqTessokxxCalMethod::~dqTessokxxCalMethod() = default;

void dqTessokxxCalMethod::Calibrate(int /*which*/) {
  unsigned channel = 0;
  unsigned code = 0;
  if (!SelectDACChannel(channel, code)) return;
  if (const auto range = LookUpOutputRange(code)) {
    TrimVoltageOutput(Pages(), *range, channel, WithPairedPots(channel, channel + 1, kGroundPin));
  }
}

dqMorvekRCalMethod::dqMorvekRCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqMorvekRCalMethod::~dqMorvekRCalMethod() = default;

void dqMorvekRCalMethod::Calibrate(int /*which*/) {
  unsigned channel = 0;
  unsigned code = 0;
  if (!SelectDACChannel(channel, code)) return;
  if (const auto range = LookUpOutputRange(code)) {
    // The bipolar flag matters only for board type 0x704, where it picks the plus pin.
    TrimVoltageOutput(Pages(), *range, channel,
                      MorvekROutput(Node->BoardType(), channel, range->bipolar));
  }
}
