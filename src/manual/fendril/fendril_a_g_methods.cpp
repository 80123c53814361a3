/*
 * Guides the trimming of two kinds of board, the first for either its output or its input, the
 * second for voltage or current-loop inputs. Each path first gathers what it needs from the
 * configuration or the user, and returns without running a step when an answer is missing. It then
 * words the instructions, pairs them with pots and pages, and passes the steps to RunTrimSteps in
 * the order in which the pots must be turned.
 */
#include "device_interface/board.h"
#include "manual/dialogs/selection_dialogs.h"
#include "manual/fendril/fendril_methods.h"
#include "manual/fendril/ground_pins.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"
#include "platform/ui/message_box.h"

using sys::Format;

namespace {

constexpr char kFendrilGAdjust[] = "3. Adjust the flashing trim pot for 0 counts.";

}  // namespace

dqFendrilACalMethod::dqFendrilACalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilACalMethod::~dqFendrilACalMethod() = default;

void dqFendrilACalMethod::Calibrate(int which) {
  SetResolution(Node->Board()->AOBitness());  // The input has as many bits.
  which == kAnalogOutput ? TrimOutput() : TrimInput();
}

void dqFendrilACalMethod::TrimOutput() {
  // The first row serves channel 0 and the second the other channel: where the reference setting
  // is kept, which pin to measure and which pots to turn.
  constexpr struct {
    int reference_item;
    int pin;
    unsigned offset_pot, gain_pot;
  } kOutputs[] = {{dq::kItemDAC0Reference, 9, 5, 4}, {dq::kItemDACReference, 27, 6, 3}};
  constexpr int kGroundPin = 19;
  constexpr int kInternalReference = 1;

  unsigned channel = 0;
  if (!PageManager->SetDACChannel(channel)) return;
  // Any channel but 0 takes the second row, so the index cannot leave the table.
  const auto& output = kOutputs[channel == 0 ? 0 : 1];
  const auto reference = ConfigItem(*Node, output.reference_item, channel);
  if (!reference) return;
  // With another reference the full-scale output would follow that source, and the gain could not
  // be trimmed against TopVolts.
  if (*reference != kInternalReference) {
    ui::ShowMessage("D/A must be set for Internal Reference voltage before calibrating");
    return;
  }
  const auto range = LookUpRange(dq::kUni5Volts);
  if (!range) return;

  const Lines lines =
      VoltmeterLines(RangeLine(*range), Leads::kCapitalised, output.pin, kGroundPin);
  // Both steps measure the same pins, so they share their lines. The offset is trimmed at code 0,
  // where the gain has no effect, and must come first because it also shifts the output at
  // MaxCode.
  const std::vector<TrimStep> steps = {
      {"D/A Offset", Pot::Index(output.offset_pot), lines,
       OutputPage(range->code, channel, 0, 0.0)},
      {"D/A Gain", Pot::Index(output.gain_pot), lines,
       OutputPage(range->code, channel, MaxCode, TopVolts)},
  };
  RunTrimSteps(Pages(), steps);
}

void dqFendrilACalMethod::TrimInput() {
  const auto setting = ConfigItem(*Node, dq::kItemADRange);
  const auto range = setting ? LookUpRange(*setting) : std::nullopt;
  if (!range) return;

  // Five steps of a 12-bit converter: over a span of 10 V this is about 0.0122 V.
  const double five_steps = (TopVolts - MinVolts) * 5 / 4096;
  const auto apply = [&](double volts) -> Lines {
    return {RangeLine(*range), Format("1. Apply %+.*lf volts to Pin 37.", Decimals(*range), volts),
            Format("2. Connect Gnd to Pin %s.", GroundPins(Node->Board()->AINumChans())),
            "3. Adjust the flashing trim pot for 0 Counts."};
  };
  // The targets match the applied voltages, five steps above the bottom and five below the top. At
  // the very ends a reading would clip and hide an error in one direction.
  const std::vector<TrimStep> steps = {
      {"A/D Offset", Pot::Index(0), apply(MinVolts + five_steps), InputPage(range->code, 5)},
      {"A/D Gain", Pot::Index(1), apply(TopVolts - five_steps),
       InputPage(range->code, MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}

dqFendrilGCalMethod::dqFendrilGCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilGCalMethod::~dqFendrilGCalMethod() = default;

void dqFendrilGCalMethod::Calibrate(int /*which*/) {
  constexpr int kVoltageInputs = 1;
  unsigned source = 0;
  const auto input_type = ConfigItem(*Node, dq::kItemInputType);
  if (!input_type) return;
  // Voltage inputs need no question. For current inputs the user names the kind of source, and a
  // Cancel ends the calibration.
  if (*input_type == kVoltageInputs) {
    TrimVoltageInput();
  } else if (PageManager->SetCurrentRef(source)) {
    TrimLoopInput(source);
  }
}

void dqFendrilGCalMethod::TrimVoltageInput() {
  constexpr int kSingleEndedInputs = 48;
  const auto range = AskInputRange();
  if (!range) return;

  const auto wiring = ConfigItem(*Node, dq::kItemInputConfig);
  if (!wiring) return;
  const bool single_ended = *wiring == kSingleEndedInputs;
  const Lines zero = {
      RangeLine(*range), "1. Apply 0 Volts to A/D Chan 0",
      single_ended ? "2. Connect Gnd to pin 49." : "2. Connect Gnd to pin 2 and 49.",
      kFendrilGAdjust};
  const auto lines = [&](const std::string& apply) -> Lines {
    return {RangeLine(*range), apply,
            single_ended ? "Connect Gnd to pin 49" : "Connect Gnd to pin 2 and 49",
            kFendrilGAdjust};
  };
  // The amplifier is read at +/-5 V whatever range was chosen, so that an offset on either side of
  // 0 volts shows up; a unipolar reading would stop at 0.
  const PageAdder amplifier = InputPage(dq::kBip5Volts, range->mid_code());
  // The two amplifier steps differ only in their pot, and precede the converter's because its
  // readings pass through the amplifier. The offset has a pot of its own for each polarity: index
  // 3 for bipolar ranges, index 2 for the others.
  const std::vector<TrimStep> steps = {
      {"PGA Output", Pot::Index(1), zero, amplifier},
      {"PGA Input", Pot::Index(0), zero, amplifier},
      {"A/D Offset", Pot::Index(range->bipolar ? 3 : 2),
       lines(Format("1. Apply %+.4lf Volts to pin 1.", MinVolts + FiveSteps())),
       InputPage(range->code, 5)},
      {"A/D Gain", Pot::Index(4),
       lines(Format("Apply %+.4lf Volts to pin 1.", TopVolts - FiveSteps())),
       InputPage(range->code, MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}

// 4 to 20 mA drop 0.4 to 2 V across the input's shunt, so either kind of source will do.
void dqFendrilGCalMethod::TrimLoopInput(unsigned source) {
  // Has to precede the use of MaxCode in the step size below.
  SetResolution(Node->Board()->AIBitness());
  const bool in_volts = source == dqInputSourceDlg::kVoltageSource;
  // The voltage span is 2.0 - 0.4 = 1.6 V and the current span 20 - 4 = 16 mA. With 12 bits a step
  // is about 0.00039 V or 0.0039 mA.
  const double step = in_volts ? 1.6 / (MaxCode + 1) : 16.0 / 4096;
  // For a current source MinVolts and TopVolts hold milliamps from here on, despite their names.
  MinVolts = in_volts ? 0.4 : 4.0;
  TopVolts = (in_volts ? 2.0 : 20.0) - step;

  const auto apply = [&](double value) -> Lines {
    return {"Range: 4 to 20mA",
            in_volts ? Format("1. Apply %+.5lf Volts to pin 1.", value)
                     : Format("Apply %+.4lf mA to pin 1.", value),
            in_volts ? "2. Connect Gnd to pins 2 and 49." : "Connect the return to pins 2 and 49.",
            kFendrilGAdjust};
  };
  // Zero input lies below this range, so the amplifier is trimmed near the bottom instead: five
  // steps up is 4.0195 mA, or 0.40195 V with 12 bits.
  const Lines low = apply(MinVolts + 5 * step);
  // TopVolts is already one step below the end, so the gain point lies six steps below it: 20 - 6
  // x 0.00390625 = 19.9766 mA, which is code 4090 with 12 bits.
  const std::vector<TrimStep> steps = {
      {"PGA Output", Pot::Index(1), low, InputPage(dq::k4To20Milliamps, 5)},
      {"PGA Input", Pot::Index(0), low, InputPage(dq::k4To20Milliamps, 5)},
      {"A/D Gain", Pot::Index(4), apply(TopVolts - 5 * step),
       InputPage(dq::k4To20Milliamps, MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}
