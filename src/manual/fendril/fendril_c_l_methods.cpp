#include "manual/fendril/fendril_methods.h"
#include "manual/fendril/ground_pins.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"

using sys::Format;

dqFendrilCCalMethod::dqFendrilCCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilCCalMethod::~dqFendrilCCalMethod() = default;

void dqFendrilCCalMethod::Calibrate(int /*which*/) {
  constexpr int kTypeWithOneOffsetPot = 0x108;
  const auto range = AskInputRange();
  if (!range) return;
  const auto inputs = ConfiguredInputs(*Node);
  if (!inputs) return;

  const auto apply = [&](double volts) -> Lines {
    return {RangeLine(*range), Format("1. Apply %-.4lf volts to pin 37.", volts),
            Format("2. Connect Gnd to pin %s.", GroundPins(*inputs)),
            "3. Adjust the flashing pot for 0 counts."};
  };
  const int mid = range->mid_code();
  const Lines near_top = apply(TopVolts - FiveSteps());
  const PageAdder gain_page = InputPage(range->code, MaxCode - 5);

  std::vector<TrimStep> steps;
  if (Node->BoardType() == kTypeWithOneOffsetPot) {
    steps = {
        {range->bipolar ? "Bipolar Offset" : "Unipolar Offset", Pot::Index(0), apply(0),
         InputPage(range->code, OffsetTarget(*range))},
        {"PGA Offset", Pot::Index(1), apply(range->bipolar ? 0 : HalfScaleVolts()),
         InputPage(range->code, mid)},
        {"A/D Gain", Pot::Index(2), near_top, gain_page},
    };
  } else {
    LookUpRange(dq::kUni10Volts);  // For the unipolar page's five steps.
    steps = {
        {"Bipolar Offset", Pot::Index(0), apply(0), InputPage(dq::kBip5Volts, mid)},
        {"Unipolar Offset", Pot::Index(2), apply(FiveSteps()), InputPage(dq::kUni10Volts, 5)},
        {"PGA Offset", Pot::Index(1), apply(0), InputPage(dq::kBip0_625Volts, mid)},
        {"A/D Gain", Pot::Index(3), near_top, gain_page},
    };
  }
  RunTrimSteps(Pages(), steps);
}

dqFendrilLCalMethod::dqFendrilLCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilLCalMethod::~dqFendrilLCalMethod() = default;

void dqFendrilLCalMethod::Calibrate(int /*which*/) {
  const auto range = AskInputRange();
  if (!range) return;
  const auto inputs = ConfiguredInputs(*Node);
  if (!inputs) return;

  const char* const ground = *inputs == kDifferentialInputs ? "35 and 37" : "37";
  const auto zero_or = [&](double unipolar_volts) -> Lines {
    return {RangeLine(*range),
            range->bipolar ? "1. Apply 0 volts to A/D Chan 0."
                           : Format("1. Apply %+.6lf volts to pin 36.", unipolar_volts),
            range->bipolar ? Format("    (Connect pin 36 to pin %s).", ground)
                           : Format("2. Connect Gnd to pin %s.", ground),
            "2. Adjust the flashing pot for 0 counts."};
  };
  const std::vector<TrimStep> steps = {
      {range->bipolar ? "Bipolar Offset" : "Unipolar Offset", Pot::Number(1),
       zero_or(FiveStepsOfFloatSpan()), InputPage(range->code, OffsetTarget(*range))},
      {"PGA Offset", Pot::Number(4), zero_or(HalfScaleVolts()),
       InputPage(range->code, range->mid_code())},
      {"A/D Gain",
       Pot::Number(3),
       {RangeLine(*range), Format("1. Apply %-.6lf volts to pin 36.", TopVolts - FiveSteps()),
        Format("2. Apply Gnd to pin %s.", ground), "3. Adjust the flashing pot for 0 counts."},
       InputPage(range->code, MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}
