/*
 * Builds two trim steps on the input range that the device is set to, offset first and gain
 * second, and runs them.
 */
#include "manual/lemtra/lemtra_a_method.h"

#include "framework/configuration.h"
#include "manual/trim_steps.h"

dqLemtraACalMethod::dqLemtraACalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqLemtraACalMethod::~dqLemtraACalMethod() = default;

void dqLemtraACalMethod::Calibrate(int /*which*/) {
  const auto setting = ConfigItem(*Node, dq::kItemADRange);
  const auto range = setting ? LookUpInputRange(*setting) : std::nullopt;
  if (!range) return;

  const auto apply = [&](double volts) { return SourceLines(*range, volts, 37, 18); };
  // A bipolar range has its own offset pot, index 1 instead of 0; the gain pot, index 2, serves
  // both kinds.
  const std::vector<TrimStep> steps = {
      {"A/D Offset", Pot::Index(range->bipolar ? 1 : 0), apply(MinVolts + FiveSteps()),
       InputPage(range->code, 5)},
      {"A/D Gain", Pot::Index(2), apply(TopVolts - FiveSteps()),
       InputPage(range->code, MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}
