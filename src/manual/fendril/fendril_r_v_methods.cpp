#include "manual/fendril/fendril_methods.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"

dqFendrilRCalMethod::dqFendrilRCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilRCalMethod::~dqFendrilRCalMethod() = default;

void dqFendrilRCalMethod::Calibrate(int /*which*/) {
  const TrimStep reference = {
      "A/D Vref",
      Pot::Number(62),
      {"", "1. Connect DVM Positive lead to TP2.",
       "2. Connect DVM Negative lead to pin 1 of connector, \n    or to B GND of terminal board.",
       "3. Adjust the trim pot to the specified voltage below."},
      PageOf(&dqOldCalPageManager::AddVref2Page, 9.9F)};
  RunTrimSteps(Pages(), {reference});
}

dqFendrilVCalMethod::dqFendrilVCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilVCalMethod::~dqFendrilVCalMethod() = default;

// With S1 at CAL the input takes 10 mV per kelvin.
void dqFendrilVCalMethod::Calibrate(int /*which*/) {
  const auto step = [](const char* title, unsigned pot, const char* apply,
                       float celsius) -> TrimStep {
    return {title,
            Pot::Number(pot),
            {"1. Set switch S1 to CAL position.", apply, "3. Connect Gnd to pin 17.",
             sys::Format("4. Adjust flashing trim pot for %+.3f deg C.", celsius)},
            PageOf(&dqOldCalPageManager::AddTempPage, celsius, kUsualSamples)};
  };
  const std::vector<TrimStep> steps = {
      step("Offset", 108, "2. Apply +0.100 volts to pin 37.", -263.15F),
      step("Gain", 109, "2. Apply +4.500 volts to pin 37.", 176.85F),
  };
  RunTrimSteps(Pages(), steps);
}
