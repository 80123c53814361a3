/*
 * Builds and runs the trim steps of four kinds of board that are read through a parent A/D board.
 * Each Calibrate first settles the range to measure on from the parent's setting, then collects
 * steps, each with its pot, instructions and page, and hands the whole list to RunTrimSteps at the
 * end. The helpers that read settings return nothing when a setting cannot be read or does not
 * fit. Calibrate then returns before any step has run, however many were collected.
 */
#include "manual/oskel/oskel_methods.h"

#include <utility>

#include "manual/parent_board.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"
#include "platform/ui/message_box.h"

using sys::Format;

namespace {

// The board is pictured in two halves. The lower channels' pots lie on the first.
constexpr unsigned kFirstHalf = 398;
constexpr unsigned kSecondHalf = 397;

// Of 16 channels, 0 to 7 lie on the first half and 8 to 15 on the second; of 8 channels, the
// second half starts at 4.
unsigned HalfOf(int channel, int channels) {
  return channel < channels / 2 ? kFirstHalf : kSecondHalf;
}

// The target is in counts on the given range. An input of 0 V on a bipolar range has its target at
// the middle code.
PageAdder ChannelPage(const VoltRange& range, int target, unsigned channel, unsigned bank = 0) {
  return PageOf(&dqOldCalPageManager::AddOskelPage, bank, range.code, target, channel, kUsualScale,
                kUsualSamples);
}

PageAdder AmmeterPage() { return PageOf(&dqOldCalPageManager::AddOskelIexcPage); }

std::string AmmeterPlusLine(int channel) {
  return Format("1. Connect the ammeter Positive lead to ch %d's +Iexc.", channel);
}

// The parent's range setting. Nothing, after a message, unless it allows +/-5 V or leaves the
// choice of a bipolar range to software.
std::optional<int> BipolarSetting(const dqComponentNode& node) {
  // Checked before anything else, so a caller that gets a setting may go on to use node.Parent().
  if (!HasParentBoard(node)) return std::nullopt;
  const auto setting = ParentRangeSetting(node);
  if (!setting) return std::nullopt;
  if (*setting == dq::kBip5Volts || *setting == dq::kRangeNotFixed ||
      *setting == dq::kRangeBipolarOnly) {
    return setting;
  }
  ui::ShowMessage(*setting == dq::kRangeUnipolarOnly
                      ? "A/D board must be configured for BIPOLAR ranges!"
                      : kNeedsFiveVoltRange);
  return std::nullopt;
}

// +/-5 V, unless the parent refuses a reading on that range. Nothing, after the device library's
// message, where the parent fails the reading for another reason and so leaves the range unknown.
std::optional<unsigned> ProbeBipolarRange(const dqComponentNode& node) {
  const auto setting = BipolarSetting(node);
  if (!setting) return std::nullopt;
  // A parent fixed at +/-5 V needs no trial. The other two accepted settings leave the range open,
  // and a reading on channel 0 decides.
  if (*setting == dq::kBip5Volts) return dq::kBip5Volts;
  dqErrHandling(0, 0);
  std::uint16_t code = 0;
  // Only the error counts; the code that was read is dropped. A refusal of the range leads to
  // +/-10 V, which is not tried in turn.
  const dqErrResult& result = node.Parent()->Board()->AIn(0, dq::kBip5Volts, &code);
  if (result.ErrNo() == dq::kErrBadRange) return dq::kBip10Volts;
  if (result.ErrNo() == dq::kNoError) return dq::kBip5Volts;
  ui::ShowMessage(result.ErrMsg());
  return std::nullopt;
}

// 0 to 10 V, or +/-5 V on the one parent that has nothing else. Nothing after a message.
std::optional<unsigned> RtdRange(const dqComponentNode& node) {
  constexpr int kFiveVoltParentType = 41;
  const auto read = ParentRangeSetting(node);
  if (!read) return std::nullopt;
  const int setting = *read;
  // Comes before the test of the parent's type, so a bipolar-only setting is refused even on type
  // 41.
  if (setting == dq::kRangeBipolarOnly) {
    ui::ShowMessage("A/D board must be set for UNIPOLAR range!");
    return std::nullopt;
  }
  // The parent must exist by now; dqOskelHCalMethod::Calibrate checks that before it calls here.
  if (node.Parent()->BoardType() == kFiveVoltParentType) return dq::kBip5Volts;
  if (setting == dq::kUni10Volts || setting == dq::kRangeNotFixed ||
      setting == dq::kRangeUnipolarOnly) {
    return dq::kUni10Volts;
  }
  ui::ShowMessage("A/D board must be set for 0-10 volt range!");
  return std::nullopt;
}

// The picture of the reference pot is a parameter because the callers' boards carry that pot on
// different halves. The Vexc pot lies on the second half for both.
std::optional<std::vector<TrimStep>> ExcitationSteps(const dqComponentNode& node,
                                                     unsigned reference_picture) {
  const auto setting = ExpansionItem(node, dq::kItemExcitationVolts);
  if (!setting) return std::nullopt;
  // A setting of 0 stands for 0.5 V. Any other setting is the voltage itself, so 4 gives 4.0 V.
  const float volts = *setting == 0 ? 0.5F : static_cast<float>(*setting);
  const auto measure = [](const char* plus_line) -> Lines {
    return {"", plus_line, "2. Connect the DVM Negative lead to TP1.", kAdjustToShownVoltage};
  };
  return std::vector<TrimStep>{
      {"VExc Ref", Pot::Number(64), measure("1. Connect the DVM Positive lead to TP4."),
       ReferencePage(10.25), reference_picture},
      {"VExc Volts", Pot::Number(65),
       measure(
           "1. Connect the DVM Positive lead to one of the\n   top row pins of the Vexc jumper."),
       PageOf(&dqOldCalPageManager::AddVExcPage, volts), kSecondHalf},
  };
}

// Channel 0 counts as no cold junction, just as kNoChannel does.
bool HasColdJunction(const dqComponentNode& node) {
  const int channel = node.Oskel()->CJCChan();
  return channel != dqOskel::kNoChannel && channel != 0;
}

// The second line must be the start of a sentence that "display matches room temperature."
// completes. Without a picture given, the step carries none.
TrimStep ColdJunctionStep(const VoltRange& range, const char* first_line, const char* second_line,
                          std::optional<unsigned> picture = std::nullopt) {
  constexpr unsigned kDisplayLimit = 65535;
  return {"CJC Offset",
          Pot::Number(63),
          {first_line, second_line, "   display matches room temperature."},
          PageOf(&dqOldCalPageManager::AddCJCPage, range.code, /*target=*/0, kDisplayLimit,
                 kUsualSamples),
          picture};
}

// Whether the board has it, or nothing after a message.
std::optional<bool> HasX25Gain(const dqComponentNode& node) {
  const auto gain = ExpansionItem(node, dq::kItemBoardGain);
  if (!gain) return std::nullopt;
  // A gain item of 2 marks the x2.5 gain. False means another gain, and is not the same as
  // nothing, which means that the item could not be read.
  return *gain == 2;
}

std::optional<TrimStep> X25GainStep(const dqComponentNode& node, const VoltRange& range,
                                    double min_volts) {
  const auto wiring = ChannelItem(node, 0, dq::kItemChannelWiring);
  if (!wiring) return std::nullopt;
  const bool four_wire = *wiring == kFourWire;
  // The 1 V applied becomes 2.5 V after the gain. On a symmetric range that lies top_volts + 2.5
  // above the bottom, and the fraction scales it to counts: with max_code 4095 and -5 to 5 V, 4095
  // * 7.5 / 10 is 3071.25.
  const double code = range.max_code * (range.top_volts + 2.5) / (range.top_volts - min_volts);
  // Adding a half before the cast rounds to the nearest count, as the code is positive: 3071.25
  // becomes 3071.
  const int target = static_cast<int>(code + 0.5);  // NOLINT(bugprone-incorrect-roundings)
  return TrimStep{
      "x2.5 Gain",
      Pot::Number(107),
      {"1. Switch Ch 0 gain to 1 (all up).",
       four_wire ? "2. Apply +1.0V to +Sense of Ch 0." : "2. Apply +1.0V to +Iexc of Ch 0.",
       four_wire ? "3. Connect Gnd to -Sense and -Iexc of Ch 0."
                 : "3. Connect Gnd to +Sense and -Iexc of Ch 0.",
       "4. Adjust the flashing trim pot for 0 counts."},
      PageOf(&dqOldCalPageManager::AddOskelx25GainPage, /*bank=*/0U, range.code, target,
             /*channel=*/0U, kUsualScale, kUsualSamples),
      kSecondHalf};
}

// Adds the x2.5 gain step where the board has that gain. False after a message.
bool AddX25GainStep(const dqComponentNode& node, const VoltRange& range, double min_volts,
                    std::vector<TrimStep>& steps) {
  const auto has_gain = HasX25Gain(node);
  if (!has_gain) return false;
  // A board without the gain is no failure: the steps stay as they are and the caller carries on.
  if (!*has_gain) return true;
  const auto step = X25GainStep(node, range, min_volts);
  if (step) steps.push_back(*step);
  return step.has_value();
}

// With an RTD connected, the ammeter goes in series with it. Without one, the ammeter itself
// closes the loop from +Iexc to -Iexc.
Lines RtdCurrentLines(int channel, bool rtd_connected) {
  if (rtd_connected) {
    return {"Range: 1mA", AmmeterPlusLine(channel),
            "2. Connect the ammeter Negative lead to the RTD.",
            "3. Connect the other RTD lead to -Iexc.", "4. Adjust the flashing Pot for 1mA."};
  }
  return {"Range: 1mA", AmmeterPlusLine(channel), "2. Connect the ammeter Negative lead to -Iexc.",
          "3. Adjust the flashing Pot for 1mA."};
}

Lines RtdOffsetLines(const std::string& heading, const std::string& apply) {
  return {heading, apply, "2. Apply Gnd to -Sense and -Iexc.",
          "3. Adjust the flashing pot for 0 counts."};
}

}  // namespace

dqOskelFCalMethod::dqOskelFCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqOskelFCalMethod::~dqOskelFCalMethod() = default;

void dqOskelFCalMethod::Calibrate(int /*which*/) {
  constexpr int kChannels = 16;
  const auto code = ProbeBipolarRange(*Node);
  const auto range = code ? LookUpInputRange(*code) : std::nullopt;
  if (!range) return;

  auto excitation = ExcitationSteps(*Node, kSecondHalf);
  if (!excitation) return;
  std::vector<TrimStep> steps = std::move(*excitation);
  for (int c = 0; c < kChannels; ++c) {
    // The offset pots are numbered in channel order, from 75 for channel 0 to 90 for channel 15.
    steps.push_back({Format("Ch%d Offset", c),
                     Pot::Number(75 + c),
                     {RangeLine(*range), Format("1. Apply 0 volts to channel %d.", c),
                      "  (Short -Sense, +Sense and -P connections.)",
                      "2. Adjust the flashing pot for 0 counts."},
                     ChannelPage(*range, range->mid_code(), c),
                     HalfOf(c, kChannels)});
  }
  // Nothing has run yet, so a failure here drops the excitation and offset steps too.
  if (!AddX25GainStep(*Node, *range, MinVolts, steps)) return;
  RunTrimSteps(Pages(), steps);
}

dqOskelGCalMethod::dqOskelGCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqOskelGCalMethod::~dqOskelGCalMethod() = default;

void dqOskelGCalMethod::Calibrate(int /*which*/) {
  constexpr int kChannels = 8;
  const auto code = ProbeBipolarRange(*Node);
  const auto range = code ? LookUpInputRange(*code) : std::nullopt;
  if (!range) return;

  auto excitation = ExcitationSteps(*Node, kFirstHalf);
  if (!excitation) return;
  std::vector<TrimStep> steps = std::move(*excitation);
  for (int c = 0; c < kChannels; ++c) {
    const auto wiring = ChannelItem(*Node, c, dq::kItemChannelWiring);
    if (!wiring) return;
    const bool four_wire = *wiring == kFourWire;
    // Offset pots run from 67 to 74 here, and the excitation current pots below from 91 to 98.
    steps.push_back({Format("Ch%d Offset", c),
                     Pot::Number(67 + c),
                     {RangeLine(*range), Format("1. Apply 0 volts to channel %d.", c),
                      four_wire ? "  (Short the -Sense, +Sense and -P connections.)"
                                : "  (Short the +Sense, +Iexc and -Iexc connections.)",
                      "2. Adjust the flashing trim pot for 0 counts."},
                     ChannelPage(*range, range->mid_code(), c),
                     HalfOf(c, kChannels)});
    // Follows the offset step of the same channel, whose shorting connections must come off before
    // the current is measured.
    steps.push_back({Format("Ch%d IExc", c),
                     Pot::Number(91 + c),
                     {"Remove all offset trim connections!", AmmeterPlusLine(c),
                      Format("2. Connect the ammeter Negative lead to ch %d's -Iexc.", c),
                      "3. Adjust flashing trim pot for 1mA."},
                     AmmeterPage(),
                     HalfOf(c, kChannels)});
  }
  if (HasColdJunction(*Node)) {
    steps.push_back(
        ColdJunctionStep(*range, "", "1. Adjust flashing trim pot until the", kFirstHalf));
  }
  if (!AddX25GainStep(*Node, *range, MinVolts, steps)) return;
  RunTrimSteps(Pages(), steps);
}

dqOskelHCalMethod::dqOskelHCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqOskelHCalMethod::~dqOskelHCalMethod() = default;

void dqOskelHCalMethod::Calibrate(int /*which*/) {
  constexpr int kChannels = 16;
  constexpr int kTestCounts = 5;  // 0.0122 V, on 12 bits over 10 V.
  int rtd_connected = 0;
  // The parent is checked first, so that the user is not asked about the RTD in vain, and because
  // RtdRange relies on it.
  if (!HasParentBoard(*Node) || !PageManager->SelectRTDConfig(rtd_connected)) return;
  const auto code = RtdRange(*Node);
  const auto range = code ? LookUpInputRange(*code) : std::nullopt;
  if (!range) return;

  const auto board_gain = ExpansionItem(*Node, dq::kItemBoardGain);
  // The second item is read only if the first could be, so the one test below covers both.
  const auto gain_select = board_gain ? ExpansionItem(*Node, dq::kItemGainSelect) : std::nullopt;
  if (!gain_select) return;
  const int amplified = *board_gain * kTestCounts;
  // The test voltage's 5 counts are multiplied by both gains. With a board gain of 10 and a gain
  // select of 8, amplified is 50 and the target lies 400 counts above zero_code().
  const int channel_target = range->zero_code() + *gain_select * amplified;
  const int amplifier_target = range->bipolar ? range->mid_code() : amplified;

  std::vector<TrimStep> steps;
  for (int c = 0; c < kChannels; ++c) {
    steps.push_back({Format("Ch%d IExc", c), Pot::Number(91 + c), RtdCurrentLines(c, rtd_connected),
                     AmmeterPage(), HalfOf(c, kChannels)});
    const auto wiring = ChannelItem(*Node, c, dq::kItemChannelWiring);
    if (!wiring) return;
    // Only a three-wire channel gets an offset step; the others have just their current trimmed.
    if (*wiring != kThreeWire) continue;
    steps.push_back(
        {Format("Ch%d Offset", c), Pot::Number(75 + c),
         RtdOffsetLines("Range: 1mA", Format("1. Apply 0.0122 volts to +Iexc of chan %d.", c)),
         ChannelPage(*range, channel_target, c), HalfOf(c, kChannels)});
  }
  // Added once, after the loop, and measured on channel 0.
  steps.push_back({"IA Offset", Pot::Number(66),
                   RtdOffsetLines(RangeLine(*range), "1. Apply 0.0122 volts to +Sense of chan 0."),
                   PageOf(&dqOldCalPageManager::AddRTDIAPage, /*bank=*/0U, range->code,
                          amplifier_target, /*channel=*/0U, kUsualScale, kUsualSamples),
                   kSecondHalf});
  RunTrimSteps(Pages(), steps);
}

dqOskelxxCalMethod::dqOskelxxCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqOskelxxCalMethod::~dqOskelxxCalMethod() = default;

void dqOskelxxCalMethod::Calibrate(int /*which*/) {
  const auto setting = BipolarSetting(*Node);
  if (!setting) return;
  const int banks = Node->Oskel()->NumRanges();
  unsigned bank = 0;
  // With one bank the user is not asked and bank stays 0. If no bank is chosen, nothing is
  // trimmed.
  if (banks > 1 && !PageManager->SetOskelRange(bank)) return;
  // An open setting takes its range from ListedBipolarRange here, without the trial reading of
  // ProbeBipolarRange.
  const auto range =
      LookUpInputRange(*setting == dq::kBip5Volts ? dq::kBip5Volts : ListedBipolarRange(*Node));
  if (!range) return;

  const auto short_and = [&](const char* adjust) -> Lines {
    // The user is told the bank's first channel as counted across all banks, while the page gets
    // the bank and channel 0 separately.
    return {RangeLine(*range),
            Format("1. Apply 0 volts to mux chan %d.", bank * dqOskel::kBankSize),
            "   (short +, - and gnd connections.)", adjust};
  };
  // Both offset steps share this page, since the two pots trim the same reading, first roughly and
  // then finely.
  const PageAdder page = ChannelPage(*range, range->mid_code(), 0, bank);
  std::vector<TrimStep> steps = {
      {"Offset (course)", Pot::Number(42 + bank),
       short_and("2. Adjust flashing trim pot for near 0 counts."), page},
      {"Offset (fine)", Pot::Number(44 + bank),
       short_and("2. Adjust flashing trim pot for 0 counts."), page},
  };
  if (HasColdJunction(*Node)) {
    const char* apply = banks == 1 ? "1. Apply 0 volts to mux channel 0."
                                   : "1. Apply 0 volts to mux channels 0 and 16.";
    // Goes in front, so the cold junction is trimmed before the offsets, whereas dqOskelGCalMethod
    // trims it after its channels.
    steps.insert(steps.begin(),
                 ColdJunctionStep(*range, apply, "2. Adjust the flashing pot until the"));
  }
  RunTrimSteps(Pages(), steps);
}
