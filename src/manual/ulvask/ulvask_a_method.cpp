#include "device_interface/board.h"
#include "manual/trim_steps.h"
#include "manual/ulvask/ulvask_methods.h"
#include "platform/system/text.h"

using sys::Format;

dqUlvaskACalMethod::dqUlvaskACalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqUlvaskACalMethod::~dqUlvaskACalMethod() = default;

void dqUlvaskACalMethod::Calibrate(int /*which*/) {
  constexpr int kSignalPin = 37;
  constexpr int kGroundPin = 18;

  unsigned code = 0;
  ADRange(code, 0);
  SetResolution(Node->Board()->AIBitness());
  const auto range = LookUpRange(code);
  if (!range) return;

  const auto apply = [&](double volts) -> std::vector<std::string> {
    return {Format("Range: %s", range->name.c_str()),
            Format("1. Apply %+.4lf volts to pin %d.", volts, kSignalPin),
            Format("2. Connect Gnd to pin %d.", kGroundPin),
            "3. Adjust flashing trim pot for 0 counts."};
  };
  std::vector<TrimStep> steps;
  if (range->bipolar) {
    steps.push_back(
        {"A/D Offset", Pot::Index(0), apply(MinVolts + FiveSteps()), InputPage(code, 5)});
  }
  steps.push_back(
      {"A/D Gain", Pot::Index(1), apply(TopVolts - FiveSteps()), InputPage(code, MaxCode - 5)});
  RunTrimSteps(Pages(), steps);
}
