// The settings that change a method's pages, beyond those of the rows in the table of procedures.

#include <gmock/gmock.h>

#include "tests/manual/trim_pot_support.h"

namespace {

using namespace dq;
using namespace sim;
using enum Section;

// One run: model and section pick the procedure, while schematic, called with variant, lays out
// the board. The two are chosen separately, so a row must name the same model in both or the
// procedure meets a board of another kind. The strings are literals, so a Case can be copied
// freely without owning them.
struct Case {
  const char* model;
  Section section;
  Schematic schematic;
  Variant variant;
  const char* line = "";  // That some page must show.
};

// Each row names just the settings it changes, and fields left out keep the defaults of Variant.
// Designated initializers must follow the order in which Variant declares its fields. The expected
// voltages and tolerances depend on the range: for FendrilE's output, a 20 V span over 4096 steps
// gives 0.00488 V a step, shown as 0.005 and 1 LSB, while half a step of a 10 V span is 0.00122 V,
// shown as 0.0012 and 1/2 LSB.
std::vector<Case> Variants() {
  return {
      {"UlvaskB", kInput, UlvaskB, {.range = kUni0_1Volts}, "1. Apply +0.000122 volts to pin 37."},
      {"UlvaskB",
       kInput,
       UlvaskB,
       {.range = kBip0_01Volts},
       "1. Apply -0.0099756 volts to pin 37."},
      {"UlvaskB",
       kOutput,
       UlvaskB,
       {.range = kUni10Volts, .channel = 1},
       "positive lead to pin 1."},
      {"UlvaskC", kInput, UlvaskC, {.type = 0xC02, .differential = true}, "pin 37, 11 and 19."},
      {"UlvaskC",
       kInput,
       UlvaskC,
       {.type = 0x6002, .range = kUni1Volts, .differential = true},
       "+0.0012204 volts"},
      {"UlvaskC", kInput, UlvaskC, {.type = 0xC03, .range = kBip0_005Volts}, "-0.004987796 volts"},
      {"FendrilA",
       kInput,
       FendrilA,
       {.range = kBip0_1Volts, .differential = true},
       "-0.099756 volts to Pin 37."},
      {"FendrilA", kOutput, FendrilA, {.channel = 1}, "Positive lead to pin 27."},
      {"FendrilB", kInput, FendrilB, {.range = kUni10Volts}, "1. Apply +0.0122 volts to pin 37."},
      {"FendrilBw", kInput, FendrilBw, {.range = kUni10Volts}, "1. Apply +7.4991 volts to pin 37."},
      {"FendrilC", kInput, FendrilC, {.range = kUni5Volts, .differential = true}, "pin 18 and 19."},
      {"FendrilC",
       kInput,
       FendrilC,
       {.type = 0x108, .range = kUni10Volts},
       "1. Apply 5.0000 volts to pin 37."},
      {"FendrilE",
       kInput,
       FendrilE,
       {.range = kUni1_25Volts, .differential = true},
       "+0.625000 volts"},
      {"FendrilE", kOutput, FendrilE, {.range = kBip10Volts, .channel = 1}, "+/-0.005 (~ 1 LSB)"},
      {"FendrilE", kOutput, FendrilE, {.range = kUni10Volts}, "+/-0.0012 (~ 1/2 LSB)"},
      {"FendrilE", kOutput, FendrilE, {.range = kUni5Volts, .channel = 1}},
      {"FendrilEq", kInput, FendrilEq, {.range = kUni10Volts}, "1. Apply +0.0977 volts to pin 37."},
      {"FendrilG",
       kInput,
       FendrilG,
       {.range = kUni10Volts, .differential = true},
       "Connect Gnd to pin 2 and 49"},
      {"FendrilG", kInput, FendrilG, {.choice = "mA input using voltage source"}, "+1.99766 Volts"},
      {"FendrilH", kInput, FendrilH, {.range = kUni10Volts}, "1. Apply +7.5000 volts to pin 37."},
      {"FendrilH", kInput, FendrilH, {.range = kUni2Volts}, "1. Apply +1.500000 volts to pin 37."},
      {"FendrilKw",
       kInput,
       FendrilKw,
       {.range = kUni10Volts, .differential = true},
       "pin 18 and 3."},
      {"FendrilKw", kOutput, FendrilKw, {.range = kUni10Volts, .channel = 1}, "lead to pin 38."},
      {"FendrilKn", kOutput, FendrilKn, {.range = kUni5Volts, .channel = 1}, "Range: 0-5 Volts"},
      {"FendrilL", kInput, FendrilL, {.range = kUni10Volts}, "+0.000763 volts to pin 36."},
      {"FendrilL", kInput, FendrilL, {.differential = true}, "(Connect pin 36 to pin 35 and 37)."},
      {"LemtraA", kInput, LemtraA, {.range = kUni10Volts}, "1. Apply +0.0122 volts to pin 37."},
      {"BrunokE",
       kInput,
       BrunokE,
       {.range = kUni10Volts, .parent_setting = kRangeNotFixed},
       "+0.0122 Volts to SSH chan 15."},
      {"BrunokE",
       kInput,
       BrunokE,
       {.range = kBip10Volts, .parent_setting = kRangeBipolarOnly, .in_use = 0x7FD8},
       "+/-10 Volts"},
      {"OskelF",
       kInput,
       OskelF,
       {.range = kBip10Volts, .parent_setting = kRangeNotFixed, .three_wire = 0},
       "+Sense of Ch 0."},
      {"OskelF",
       kInput,
       OskelF,
       {.parent_setting = kRangeBipolarOnly, .parent_bits = 16, .board_gain = 1, .excitation = 10}},
      {"OskelG",
       kInput,
       OskelG,
       {.range = kBip10Volts, .parent_setting = kRangeBipolarOnly, .three_wire = 0x5A}},
      {"OskelG", kInput, OskelG, {.cold_junction = 0, .first_channel_gain = 1}},
      {"OskelH",
       kInput,
       OskelH,
       {.range = kUni10Volts,
        .choice = "RTD IS NOT Connected",
        .parent_setting = kRangeUnipolarOnly,
        .gain_select = 1,
        .three_wire = 0x7EDA},
       "Negative lead to -Iexc."},
      {"OskelH", kInput, OskelH, {.type = 41, .board_gain = 2}},
      {"Oskelxx",
       kInput,
       Oskelxx,
       {.range = kBip10Volts, .parent_setting = kRangeNotFixed, .banks = 2},
       "channels 0 and 16."},
      {"Oskelxx", kInput, Oskelxx, {.cold_junction = -1}},
      {"TessokB", kOutput, TessokB, {.channel = 1, .reference = 10}, "Positive lead to pin 14."},
      {"TessokB",
       kOutput,
       TessokB,
       {.channel = 1, .choice = "Bipolar"},
       "Positive lead to pin 15."},
      {"TessokB",
       kOutput,
       TessokB,
       {.choice = "Bipolar", .reference = 10},
       "Positive lead to pin 20."},
      {"TessokB",
       kOutput,
       TessokB,
       {.channel = 1, .choice = "4 to 20mA"},
       "Negative lead to pin 19."},
      {"TessokB", kOutput, TessokB, {.reference = 0}},
      {"TessokHq", kOutput, TessokHq, {.channel = 7}},
      {"TessokK", kOutput, TessokK, {.range = kUni10Volts}},
      {"Tessokxx", kOutput, Tessokxx, {.range = kUni5Volts, .channel = 5}},
      {"MorvekR", kOutput, MorvekR, {.type = 0x704, .channel = 1}},
      {"MorvekR", kOutput, MorvekR, {.type = 0x704, .range = kUni10Volts}},
      {"MorvekR", kOutput, MorvekR, {.type = 0x704, .range = kUni10Volts, .channel = 1}},
  };
}

// The boards whose pins and pots follow no rule, channel by channel.
std::vector<Case> Cases() {
  // The channel rows go after the variants, so the variants keep their indexes, and with them
  // their test names, when channels are added here. A row inserted among the variants renumbers
  // those behind it.
  std::vector<Case> cases = Variants();
  // Channels 1 to 5 for two models give ten more cases, alternating between TessokR and MorvekR.
  for (int channel = 1; channel < 6; ++channel) {
    cases.push_back({"TessokR", kOutput, TessokR, {.channel = channel}});
    // Type stays at its default here, unlike in the MorvekR rows above, which set 0x704, so
    // channel 1 is run for both types.
    cases.push_back({"MorvekR", kOutput, MorvekR, {.channel = channel}});
  }
  return cases;
}

using TrimPotVariant = testing::TestWithParam<Case>;

// Works through the whole procedure on a board that starts out of trim, then judges both the
// board's real error and what the pages said. A failure of the last expectation alone means that
// the trimming worked but the page text is wrong for this variant.
TEST_P(TrimPotVariant, FollowingThePagesBringsTheBoardWithinItsLimit) {
  const auto& [model, section, schematic, variant, line] = GetParam();
  // The job and its board are temporaries that are gone after this statement, so everything
  // checked below has to come from the report.
  const host::Report report = test::TrimJob(model, section, schematic, variant).Calibrate();
  // Without a starting error above the limit, the next check would pass even for a procedure that
  // adjusts nothing.
  EXPECT_GT(report.error_before, report.limit);
  EXPECT_LE(report.error_after, report.limit);
  // Long texts for some variants could outgrow their controls, which a check of the board's error
  // would not notice.
  EXPECT_THAT(report.transcript.Clipped(), testing::IsEmpty());
  EXPECT_EQ(report.verdict, host::Verdict::kPass);
  EXPECT_TRUE(report.transcript.Said(line)) << line;
}

// The empty prefix leaves the suite's own name in front. The index is needed because a model
// occurs in several rows and GoogleTest demands unique names: the first three rows become
// UlvaskB_0, UlvaskB_1 and UlvaskB_2.
INSTANTIATE_TEST_SUITE_P(, TrimPotVariant, testing::ValuesIn(Cases()), [](const auto& info) {
  // GoogleTest accepts only letters, digits and underscores here, so a model name with a space or
  // a hyphen would have to be converted first.
  return std::string(info.param.model) + "_" + std::to_string(info.index);
});

}  // namespace
