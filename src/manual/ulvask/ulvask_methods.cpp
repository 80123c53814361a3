#include "manual/ulvask/ulvask_methods.h"

#include "framework/configuration.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"

using sys::Format;

namespace {

// The amplifier's input offset shows best on the board's most sensitive range.
unsigned UlvaskBSensitiveRange(int board_type) {
  if (board_type == 0xC04) return dq::kBip0_625Volts;
  return board_type == 0xC05 ? dq::kBip0_005Volts : dq::kBip0_01Volts;
}

unsigned UlvaskCSensitiveRange(int board_type, unsigned chosen_range) {
  switch (board_type) {
    case 0xC03:
    case 0x6002:
      return dq::kBip0_005Volts;
    case 0xC02:
    case 0x6003:
      return dq::kBip0_625Volts;
    case 0xC06:
      return dq::kBip0_01Volts;
    default:
      return chosen_range;
  }
}

// Nothing after a message.
std::optional<bool> HasDifferentialInputs(const dqComponentNode& node) {
  auto wiring = ConfigItem(node, dq::kItemInputConfig);
  if (wiring == -1) wiring = ConfigItem(node, dq::kItemAlternateInputConfig);
  if (!wiring) return std::nullopt;
  return *wiring == 0;
}

// The full scale of an UlvaskB output. On the ranges that its switches don't offer, the top code's
// voltage stands in.
double OutputFullScale(const VoltRange& range, double full_scale_volts) {
  const bool offered = range.bipolar || range.code == dq::kUni10Volts ||
                       range.code == dq::kUni5Volts || range.code == dq::kUni2_5Volts ||
                       range.code == dq::kUni1_67Volts;
  return offered ? full_scale_volts : range.top_volts;
}

TrimStep HeaderReferenceStep(const char* title, unsigned pot, int plus_pin, double volts) {
  constexpr int kGroundPin = 2;
  return {title,
          Pot::Index(pot),
          {"", Format("1. Connect the DVM Positive lead to HD1 pin %d.", plus_pin),
           Format("2. Connect the DVM Negative lead to HD1 pin %d.", kGroundPin),
           kAdjustToShownVoltage},
          ReferencePage(volts)};
}

}  // namespace

dqUlvaskACalMethod::dqUlvaskACalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqUlvaskACalMethod::~dqUlvaskACalMethod() = default;

void dqUlvaskACalMethod::Calibrate(int /*which*/) {
  unsigned code = 0;
  if (!ADRange(code, 0)) return;
  const auto range = LookUpInputRange(code);
  if (!range) return;

  const auto apply = [&](double volts) { return SourceLines(*range, volts, 37, 18); };
  std::vector<TrimStep> steps;
  if (range->bipolar) {
    steps.push_back(
        {"A/D Offset", Pot::Index(0), apply(MinVolts + FiveSteps()), InputPage(code, 5)});
  }
  steps.push_back(
      {"A/D Gain", Pot::Index(1), apply(TopVolts - FiveSteps()), InputPage(code, MaxCode - 5)});
  RunTrimSteps(Pages(), steps);
}

dqUlvaskBCalMethod::dqUlvaskBCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqUlvaskBCalMethod::~dqUlvaskBCalMethod() = default;

void dqUlvaskBCalMethod::Calibrate(int which) {
  which == kAnalogOutput ? TrimOutput() : TrimInput();
}

void dqUlvaskBCalMethod::TrimOutput() {
  constexpr struct {
    unsigned coarse_pot, fine_pot, gain_pot;
    int pin;
  } kOutputs[] = {{5, 6, 7, 20}, {8, 9, 10, 1}};
  constexpr int kGroundPin = 21;

  unsigned channel = 0;
  unsigned code = 0;
  if (!SelectDACChannel(channel, code) || channel >= std::size(kOutputs)) return;
  const auto range = LookUpOutputRange(code);
  if (!range) return;

  const auto& output = kOutputs[channel];
  TopVolts = OutputFullScale(*range, FullScaleVolts) * MaxCode / (MaxCode + 1);
  const Lines lines = VoltmeterLines(RangeLine(*range), Leads::kLowerCase, output.pin, kGroundPin);
  const PageAdder zero = OutputPage(code, channel, range->zero_code(), 0.0);
  const std::vector<TrimStep> steps = {
      {"DAC Course Offset", Pot::Index(output.coarse_pot), lines, zero},
      {"DAC Fine Offset", Pot::Index(output.fine_pot), lines, zero},
      {"DAC Gain", Pot::Index(output.gain_pot), lines,
       OutputPage(code, channel, MaxCode, TopVolts)},
  };
  RunTrimSteps(Pages(), steps);
}

void dqUlvaskBCalMethod::TrimInput() {
  const auto range = AskInputRange();
  if (!range) return;

  const auto lines = [&](const std::string& apply) -> Lines {
    return {RangeLine(*range), apply, "2. Connect Gnd to pin 11 and 19.",
            "3. Adjust the flashing trim pot for 0 counts."};
  };
  const auto apply = [&](double volts) {
    return lines(Format("1. Apply %+.*f volts to pin 37.", Decimals(*range), volts));
  };
  const Lines zero = lines("1. Apply 0.000 volts to pin 37.");
  const int mid = range->mid_code();
  const std::vector<TrimStep> steps = {
      {"PGA Output", Pot::Index(1), zero, InputPage(dq::kBip5Volts, mid, /*samples=*/50)},
      {"PGA Input", Pot::Index(0), zero, InputPage(UlvaskBSensitiveRange(Node->BoardType()), mid)},
      {"A/D Offset", Pot::Index(range->bipolar ? 3 : 2), apply(MinVolts + FiveSteps()),
       InputPage(range->code, 5)},
      {"A/D Gain", Pot::Index(4), apply(TopVolts - FiveSteps()),
       InputPage(range->code, MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}

dqUlvaskCCalMethod::dqUlvaskCCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqUlvaskCCalMethod::~dqUlvaskCCalMethod() = default;

void dqUlvaskCCalMethod::Calibrate(int /*which*/) {
  const auto range = AskInputRange();
  if (!range) return;
  PageManager->DrawDefaultInstructions();
  const auto has_differential_inputs = HasDifferentialInputs(*Node);
  if (!has_differential_inputs) return;

  const bool differential = *has_differential_inputs;
  const char* const adjust = "3. Adjust the flashing pot for 0 counts.";
  const Lines zero = {
      RangeLine(*range), "1. Apply 0.00 volts to A/D Chan 0.",
      differential ? "2. Connect Gnd to pin 37, 11 and 19." : "2. Connect Gnd to pin 37 and 19.",
      adjust};
  const auto apply = [&](double volts) -> Lines {
    return {RangeLine(*range),
            Format("1. Apply %+.*f volts to pin 37.", FineDecimals(*range), volts),
            differential ? "2. Apply Gnd to pin 11 and 19." : "2. Apply Gnd to pin 19.", adjust};
  };
  const int mid = range->mid_code();
  const unsigned sensitive_range = UlvaskCSensitiveRange(Node->BoardType(), range->code);
  const std::vector<TrimStep> steps = {
      {"PGA Output", Pot::Index(1), zero, InputPage(dq::kBip5Volts, mid)},
      {"PGA Input", Pot::Index(0), zero, InputPage(sensitive_range, mid)},
      {"A/D Offset", Pot::Index(range->bipolar ? 3 : 2), apply(MinVolts + FiveSteps()),
       InputPage(range->code, 5)},
      {"A/D Gain", Pot::Index(4), apply(TopVolts - FiveSteps()),
       InputPage(range->code, MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}

dqUlvaskEwCalMethod::dqUlvaskEwCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqUlvaskEwCalMethod::~dqUlvaskEwCalMethod() = default;

void dqUlvaskEwCalMethod::Calibrate(int which) {
  if (which != kAnalogInput) {
    return RunTrimSteps(Pages(), {HeaderReferenceStep("D/A Vref", /*pot=*/3, /*plus_pin=*/3, 5.0)});
  }
  const auto range = LookUpInputRange(dq::kBip5Volts);
  if (!range) return;

  const auto apply = [&](double volts) {
    return SourceLines(*range, volts, 1, 20, "2. Adjust flashing trim pot for 0 counts.");
  };
  const std::vector<TrimStep> steps = {
      HeaderReferenceStep("A/D Vref", /*pot=*/2, /*plus_pin=*/1, 1.6384),
      {"A/D Offset", Pot::Index(0), apply(MinVolts + FiveSteps()), InputPage(range->code, 5)},
      {"A/D Gain", Pot::Index(1), apply(TopVolts - FiveSteps()),
       InputPage(range->code, MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}
