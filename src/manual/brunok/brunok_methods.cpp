/*
 * Builds lists of trim steps, each joining a pot and its instructions to the page that shows the
 * reading, and hands them to RunTrimSteps. One method makes a step for every fitted
 * sample-and-hold channel, with the range and gains taken from the parent board. The other has
 * three fixed steps, for an amplifier and then a converter. Both look up their range first and
 * leave before any step is run if that fails.
 */
#include "manual/brunok/brunok_methods.h"

#include "manual/parent_board.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"
#include "platform/ui/message_box.h"

using sys::Format;

namespace {

// The parent's range, from its setting or from the user. Nothing after a message or a Cancel.
std::optional<unsigned> SampleAndHoldRange(dqOldCalPageManager& pages) {
  unsigned chosen = 0;
  const auto setting = ParentRangeSetting(pages.node());
  if (!setting) return std::nullopt;
  switch (*setting) {
    // The parent leaves the range open, so the user picks one. SetADRange returns 0 on Cancel, and
    // the untouched 0 in chosen must not pass for a range code.
    case dq::kRangeNotFixed:
      return pages.SetADRange(chosen) ? std::optional(chosen) : std::nullopt;
    case dq::kBip5Volts:
      return dq::kBip5Volts;
    case dq::kRangeBipolarOnly:
      return ListedBipolarRange(pages.node());
    // Any other setting ends here, a fixed range other than +/-5 V included.
    default:
      ui::ShowMessage(kNeedsFiveVoltRange);
      return std::nullopt;
  }
}

// The gain that the parent keeps for a sample-and-hold channel: 0 where none is fitted. Nothing
// after a message.
std::optional<int> ChannelGain(const dqComponentNode& node, int channel) {
  return ConfigItem(*node.Parent(), dq::kItemChannelGain, channel, dq::kExpansionChannelInfo);
}

}  // namespace

dqBrunokECalMethod::dqBrunokECalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqBrunokECalMethod::~dqBrunokECalMethod() = default;

void dqBrunokECalMethod::Calibrate(int /*which*/) {
  constexpr int kChannels = 16;
  // Must come first: ChannelGain and the sample-and-hold page both dereference the parent without
  // a check of their own.
  if (!HasParentBoard(*Node)) return;
  const auto code = SampleAndHoldRange(Pages());
  const auto range = code ? LookUpInputRange(*code) : std::nullopt;
  if (!range) return;

  const auto lines = [&](int channel) -> Lines {
    // A bipolar range has 0 volts inside it, so shorted inputs will do. Otherwise 0 volts is the
    // end of the range, where an offset below it could not be seen, and a small voltage is applied
    // instead.
    if (range->bipolar) {
      return {RangeLine(*range), Format("1. Apply 0 volts to SSH chan %d.", channel),
              "(short +, - and gnd connections.)", "2. Adjust flashing trim pot for 0 counts."};
    }
    return {RangeLine(*range),
            Format("1. Apply %+.4lf Volts to SSH chan %d.", MinVolts + FiveSteps(), channel),
            "2. Connect Gnd to - and Gnd connections.",
            "3. Adjust flashing trim pot for 0 counts."};
  };
  const int target = OffsetTarget(*range);
  std::vector<TrimStep> steps;
  for (int c = 0; c < kChannels; ++c) {
    const auto gain = ChannelGain(*Node, c);
    // An unreadable gain abandons the whole run, together with the steps already gathered, whereas
    // a gain of 0 only skips its own channel.
    if (!gain) return;
    if (*gain == 0) continue;
    // The pot numbers follow the channels: channel 0 has pot 46 and channel 15 has pot 61. Skipped
    // channels do not shift the numbering.
    steps.push_back(
        {Format("Ch %d", c), Pot::Number(46 + c), lines(c),
         PageOf(&dqOldCalPageManager::AddSSHPage, *code, c, target, kUsualScale, kUsualSamples)});
  }
  if (!steps.empty()) RunTrimSteps(Pages(), steps);
}

dqBrunokTCalMethod::dqBrunokTCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqBrunokTCalMethod::~dqBrunokTCalMethod() = default;

void dqBrunokTCalMethod::Calibrate(int /*which*/) {
  constexpr float kMostMicrovolts = 200;
  // Only the success of the lookup matters here, as the range is fixed. The steps below take their
  // figures from MinVolts, TopVolts and MaxCode.
  if (!LookUpInputRange(dq::kBip10Volts)) return;

  const auto lines = [](const std::string& apply, const char* adjust) -> Lines {
    return {"", "1. Set Jumper W1 to INHIBIT CONV", "2. Set switch S1/1 to ON (Fixed Gain)", apply,
            adjust};
  };
  const auto page = [](int target) {
    return PageOf(&dqOldCalPageManager::AddBrunokRADCPage, dq::kBip10Volts, target, kUsualScale,
                  kUsualSamples);
  };
  // The amplifier goes first, since its offset would add to both converter readings. The converter
  // is then trimmed five codes inside each end, so that a reading can be seen to err in both
  // directions: with 12 bits the targets are 5 and 4090.
  const std::vector<TrimStep> steps = {
      {"Amp In Offset",
       Pot::Index(0),
       {"1. Set the Gain Selction Switch (S1) for Bipolar 1.25V ", "2. For each channel, ",
        "     connect the positive, negative, and AGND together",
        "3. Set the voltage between TP1 and TP2 for",
        "     0 V(<200 uV) by adjusting The trim pot R125"},
       PageOf(&dqOldCalPageManager::AddBrunokRPGAPage, kMostMicrovolts)},
      {"A/D Offset", Pot::Index(1),
       lines(Format("1. Apply %+.4f volts to to input channel 0.", MinVolts + FiveSteps()),
             "4. Adjust pot R118 for 0 counts"),
       page(5)},
      {"A/D Gain", Pot::Index(2),
       lines(Format("1. Apply %+.6lf volts to input channel 0.", TopVolts - FiveSteps()),
             "4. Adjust pot R124 for 0 counts"),
       page(MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}
