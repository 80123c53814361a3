#include "framework/caption.h"
#include "manual/fendril/fendril_methods.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

using sys::Format;

namespace {

Lines Apply(const VoltRange& range, double volts, const char* adjust) {
  return {RangeLine(range), Format("1. Apply %+.4f volts to pin 37.", volts),
          "2. Connect Gnd to pin 18 and 19.", adjust};
}

// A bipolar offset is trimmed at 0 V, a unipolar one five steps above it.
Lines OffsetLines(const VoltRange& range, double five_steps, const char* adjust) {
  if (!range.bipolar) return Apply(range, five_steps, adjust);
  return {RangeLine(range), "1. Apply 0 volts to A/D Chan 0.",
          "2. Connect Gnd to pin 18 and pin 19).", adjust};
}

bool ConfirmWarmUp(const dqComponentNode& node) {
  return ui::ShowMessage(
             "This board requires a 20-30 min warm-up period.\n"
             "If warm-up is not allowed then the calibration will be incorrect.\n\n"
             "Both gain measurements may need to be repeated several times\n"
             "in order for the gain calibration to converge.\n"
             "Repeat each gain measurement until both their readings approach 0 counts.",
             PlainCaption(node), ui::Buttons::kOkCancel, ui::Icon::kExclamation) == ui::kOk;
}

}  // namespace

dqFendrilBCalMethod::dqFendrilBCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilBCalMethod::~dqFendrilBCalMethod() = default;

void dqFendrilBCalMethod::Calibrate(int /*which*/) {
  const auto range = AskInputRange();
  if (!range) return;

  const char* const adjust = "2. Adjust the flashing trim pot for 0 counts.";
  const double five_steps = FiveStepsOfFloatSpan();
  const std::vector<TrimStep> steps = {
      {"A/D Offset", Pot::Index(1), OffsetLines(*range, five_steps, adjust),
       InputPage(range->code, OffsetTarget(*range))},
      {"A/D Gain", Pot::Index(0), Apply(*range, TopVolts - five_steps, adjust),
       InputPage(range->code, MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}

dqFendrilBwCalMethod::dqFendrilBwCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilBwCalMethod::~dqFendrilBwCalMethod() = default;

int dqFendrilBwCalMethod::ADRange(unsigned& range, int /*dev*/) {
  return PageManager->SetADPolarity(range);
}

void dqFendrilBwCalMethod::Calibrate(int /*which*/) {
  constexpr unsigned kSamples = 100;
  constexpr int kBias = 5;  // Every target lies this far above the code of its voltage.
  constexpr int kPointA = 0xC000;
  constexpr int kPointB = 0x4000;

  unsigned polarity = 0;
  if (!ConfirmWarmUp(*Node) || !ADRange(polarity, 0)) return;
  const auto range =
      LookUpInputRange(polarity == dq::kRangeBipolarOnly ? dq::kBip5Volts : dq::kUni10Volts);
  if (!range) return;

  const char* const adjust = "3. Adjust the flashing trim pot for 0 counts.";
  const auto apply_for = [&](int target) {
    return Apply(*range, MinVolts + (TopVolts - MinVolts) * (target - kBias) / (MaxCode + 1),
                 adjust);
  };
  const auto page = [&](int target) { return InputPage(range->code, target, kSamples); };
  const std::vector<TrimStep> steps = {
      {"A/D Offset", Pot::Number(2), OffsetLines(*range, FiveStepsOfFloatSpan(), adjust),
       page(OffsetTarget(*range) + kBias)},
      {"Gain PtA", Pot::Number(3), apply_for(kPointA), page(kPointA)},
      {"Gain PtB", Pot::Number(2), apply_for(kPointB), page(kPointB)},
  };
  RunTrimSteps(Pages(), steps);
}
