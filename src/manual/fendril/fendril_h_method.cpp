#include "manual/fendril/fendril_h_page.h"
#include "manual/fendril/fendril_methods.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"

using sys::Format;

dqFendrilHCalMethod::dqFendrilHCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilHCalMethod::~dqFendrilHCalMethod() = default;

void dqFendrilHCalMethod::Calibrate(int /*which*/) {
  constexpr unsigned kSamples = 100;
  const auto range = AskInputRange(
      "Note: The gain adjustment on this board has\n"
      "an interaction with the offset value. Therefore,\n"
      "the GAIN 1 and GAIN 2 adjustments may need to be\n"
      "repeated several times until BOTH readings are zero.\n"
      "After the gains are adjusted, both the COARSE and\n"
      "FINE Offset adjustments need to be performed.");
  if (!range) return;

  const char* const pin = Node->ADPlusPin();
  const auto lines = [&](const std::string& apply) -> Lines {
    return {RangeLine(*range), apply, Format("2. Connect Gnd to %s.", Node->ADGndPin()),
            "3. Adjust the flashing trim pot for 0 counts."};
  };
  const auto apply = [&](double volts) {
    return lines(Format("1. Apply %+.*f volts to pin %s.", FineDecimals(*range), volts, pin));
  };
  const Lines offset = lines(
      range->bipolar ? Format("1. Apply %+.3lf Volts to pin %s.", 0.0, pin)
                     : Format("1. Apply %+.5lf Volts to pin %s.", MinVolts + FiveSteps(), pin));
  const Pot offset_pot = Pot::Number(range->bipolar ? 1 : 0);
  const PageAdder offset_page = InputPage(range->code, OffsetTarget(*range), kSamples);
  const PageAdder gain_page = PageOf(&dqOldCalPageManager::AddISA16BitCalPage, range->code,
                                     MaxCode - 5, kUsualScale, kSamples);
  const GainTestVolts volts = GainTestVoltsOf(range->code);

  const std::vector<TrimStep> steps = {
      {"A/D Offset", offset_pot, offset, offset_page},
      {"Gain 1", Pot::Number(3), apply(volts.high), gain_page},
      {"Gain 2", offset_pot, apply(volts.low), gain_page},
      {range->bipolar ? "PGA Input" : "Fine Offset", Pot::Number(4), offset, offset_page},
  };
  RunTrimSteps(Pages(), steps);
}
