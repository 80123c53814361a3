// Every page of a manual calibration counts: a technician who presses on past one page without
// turning its pot or moving its slider must leave a board that the judge fails.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/nirbel/sliders.h"
#include "sim/technician/trim_pots.h"
#include "tests/support/runs.h"

namespace {

// Each page is tried on one board per seed, and the checks compare the number of failing boards
// with the size of this array, so a seed can be added here alone.
constexpr std::uint32_t kSeeds[] = {1, 2, 3, 4, 5};

// The pages that the judge cannot see, on every board or on some: another page of the same run
// sets the same condition with another pot, so that the board ends up right anyway.
struct UnseenPage {
  std::string_view procedure;
  // Counts from 0 in the order of PagesOf. For a slider sheet that means pairs of output type and
  // tab, not tabs: with two types and three tabs, page 2 is the second tab under the second type.
  int page;
  // Must not be null, since UnseenBecause hands it on and its caller takes null to mean that the
  // page is not listed.
  const char* reason;
};

// These texts are printed straight after ": unseen, ", so they start in lower case and end without
// a full stop.
constexpr char kBipolarOffsets[] =
    "the amplifier's output offset pot and the bipolar A/D offset pot add one offset to every "
    "bipolar range, and a bipolar run reads both at 0 V: either pot sets it";
constexpr char kAmplifierAtOnePoint[] =
    "the offset page and the amplifier page read the same point of the same range, where the "
    "amplifier's input offset is one more offset: either pot takes it up, the amplifier's where "
    "its "
    "travel reaches";
constexpr char kOffsetsAtOnePoint[] =
    "both pages trim a plain offset at 0 V of the chosen range: either pot sets it";
constexpr char kFineAfterCoarse[] =
    "the coarse pot alone leaves at most half its step, which lies inside the window on some "
    "boards";
constexpr char kOffsetPotAgain[] =
    "the second gain point turns the offset pot, which the offset page has already set";
constexpr char kOneGainPot[] = "both gain points turn the one gain pot";
constexpr char kCommonBias[] =
    "the common amplifier's documented 5 counts leave room for a channel's flaw of opposite sign";

// A row matches by the exact procedure name and page number. It turns the expectation for that
// page round, from a failure on every seed to at least one board that passes.
constexpr UnseenPage kUnseenPages[] = {
    {"UlvaskB input", 0, kBipolarOffsets},
    {"UlvaskB input", 2, kBipolarOffsets},
    {"UlvaskB-C04 input", 0, kBipolarOffsets},
    {"UlvaskB-C04 input", 2, kBipolarOffsets},
    {"UlvaskB-C05 input", 0, kBipolarOffsets},
    {"UlvaskB-C05 input", 2, kBipolarOffsets},
    {"UlvaskC input", 0, kBipolarOffsets},
    {"UlvaskC input", 2, kBipolarOffsets},
    {"UlvaskC-C03 input", 0, kBipolarOffsets},
    {"UlvaskC-C03 input", 2, kBipolarOffsets},
    {"UlvaskC-C06 input", 0, kBipolarOffsets},
    {"UlvaskC-C06 input", 2, kBipolarOffsets},
    {"UlvaskC-6002 input", 0, kBipolarOffsets},
    {"UlvaskC-6002 input", 2, kBipolarOffsets},
    {"UlvaskC-6003 input", 0, kBipolarOffsets},
    {"UlvaskC-6003 input", 2, kBipolarOffsets},
    {"UlvaskB output", 1, kFineAfterCoarse},
    {"FendrilBw input", 2, kOffsetPotAgain},
    {"FendrilC-108 input", 0, kOffsetsAtOnePoint},
    {"FendrilC-108 input", 1, kOffsetsAtOnePoint},
    {"FendrilE input", 0, kAmplifierAtOnePoint},
    {"FendrilE input", 1, kAmplifierAtOnePoint},
    {"FendrilE output", 1, kFineAfterCoarse},
    {"FendrilEq input", 0, kAmplifierAtOnePoint},
    {"FendrilEq input", 1, kAmplifierAtOnePoint},
    {"FendrilEq input", 2, kOneGainPot},
    {"FendrilEq input", 3, kOneGainPot},
    {"FendrilEq output", 1, kFineAfterCoarse},
    {"FendrilG input", 0, kAmplifierAtOnePoint},
    {"FendrilG input", 1, kAmplifierAtOnePoint},
    {"FendrilG input", 2, kAmplifierAtOnePoint},
    {"FendrilG-mA input", 0, kAmplifierAtOnePoint},
    {"FendrilG-mA input", 1, kAmplifierAtOnePoint},
    {"FendrilH input", 0, kAmplifierAtOnePoint},
    {"FendrilH input", 2, kOffsetPotAgain},
    {"FendrilH input", 3, kAmplifierAtOnePoint},
    {"FendrilKn input", 0, kAmplifierAtOnePoint},
    {"FendrilKn input", 1, kAmplifierAtOnePoint},
    {"FendrilKw input", 0, kAmplifierAtOnePoint},
    {"FendrilKw input", 1, kAmplifierAtOnePoint},
    {"FendrilL input", 0, kAmplifierAtOnePoint},
    {"FendrilL input", 1, kAmplifierAtOnePoint},
    {"OskelH-41 input", 20, kCommonBias},
    {"Oskelxx input", 2, kFineAfterCoarse},
    {"Oskelxx-32 input", 2, kFineAfterCoarse},
};

// Returns null for a page without a row, which the test reads as "the judge must fail this page on
// every seed".
const char* UnseenBecause(const std::string& procedure, int page) {
  for (const UnseenPage& unseen : kUnseenPages) {
    if (unseen.procedure == procedure && unseen.page == page) return unseen.reason;
  }
  return nullptr;
}

// The prefix of the description decides both how PagesOf numbers the pages and which technician's
// routine leaves one out.
bool BySliders(const host::Procedure& procedure) {
  return procedure.description.starts_with("sliders:");
}

// A description with neither prefix drops out of ManualProcedures, and the procedure then gets no
// page tests at all.
bool ByHand(const host::Procedure& procedure) {
  return BySliders(procedure) || procedure.description.starts_with("trim pots:");
}

// The pages in the order that the technician works them: every tab of a trim-pot sheet; on a
// slider sheet the tabs after the first, once for each type of output that it offers there.
std::vector<std::string> PagesOf(const host::Transcript& transcript, bool sliders) {
  // Only the first sheet in the transcript counts: other windows before it are skipped, and both
  // kinds of procedure return from inside the loop.
  for (const auto& [window, result] : transcript.entries) {
    if (window.type != ui::WindowView::Type::kSheet) continue;
    if (!sliders) return window.tabs;
    std::vector<std::string> types;
    for (const ui::ControlView& control : window.controls) {
      if (control.kind == ui::Kind::kRadioButton) types.push_back(control.text + ", ");
    }
    // A sheet without radio buttons still has tabs to work. One empty prefix lets the loop below
    // run once, where an empty list would give no pages.
    if (types.empty()) types.emplace_back();
    std::vector<std::string> pages;
    for (const std::string& type : types) {
      for (std::size_t tab = 1; tab < window.tabs.size(); ++tab)
        pages.push_back(type + window.tabs[tab]);
    }
    return pages;
  }
  // No sheet was shown; the caller's ASSERT_FALSE stops the test on the empty list.
  return {};
}

using UntouchedPage = testing::TestWithParam<test::Share>;

// A first run with the procedure's own technician yields the list of pages. Then each page of this
// share is left alone on a new board for each seed, and the number of boards beyond the limit is
// held against the table.
TEST_P(UntouchedPage, FailsTheJudge) {
  const test::Share& share = GetParam();
  // A copy, since the loop below replaces the technician page by page.
  host::Procedure procedure = *share.procedure;
  const std::string name = procedure.Name();
  const auto board = test::ReadyBoard(procedure);
  const std::vector<std::string> pages =
      PagesOf(host::Calibrate(procedure, *board).transcript, BySliders(procedure));
  ASSERT_FALSE(pages.empty());
  // A row whose number lies past the last page would never be looked up and so would go unnoticed;
  // this check brings it to light.
  for (const UnseenPage& unseen : kUnseenPages) {
    if (unseen.procedure == name) {
      EXPECT_LT(unseen.page, std::ssize(pages));
    }
  }

  for (int page = 0; page < std::ssize(pages); ++page) {
    if (!share.Takes(page)) continue;
    SCOPED_TRACE(testing::Message() << "page " << page << " \"" << pages[page] << "\"");
    // The routine gets the page's index as it is, so PagesOf has to number the pages in the order
    // in which the routine works them. Otherwise the printed title and the table would speak of
    // another page than the one left alone.
    procedure.technician =
        BySliders(procedure) ? sim::TrimWithSlidersLeaving(page) : sim::TrimPotsLeaving(page);
    int failed = 0;
    for (const std::uint32_t seed : kSeeds) {
      const auto untouched = test::ReadyBoard(procedure, seed);
      const host::Report report = host::Calibrate(procedure, *untouched);
      // Adds 1 for a board beyond the limit; an error exactly at the limit passes.
      failed += report.error_after > report.limit;
    }
    const char* reason = UnseenBecause(name, page);
    std::printf("%-24s %d %-32s %zu seeds, judge failed %d%s%s\n", name.c_str(), page,
                pages[page].c_str(), std::size(kSeeds), failed, reason ? ": unseen, " : "",
                reason ? reason : "");
    if (reason != nullptr) {
      // A listed page may still fail on some boards: 4 of 5 is accepted, 5 of 5 means that the row
      // no longer holds.
      EXPECT_LT(failed, std::ssize(kSeeds)) << "the judge sees it now: strike it off the table";
    } else {
      // One board that passes, 4 failures of 5, is enough to fail the test for a page without a
      // row.
      EXPECT_EQ(failed, std::ssize(kSeeds));
    }
  }
}

std::vector<const host::Procedure*> ManualProcedures() {
  std::vector<const host::Procedure*> manual;
  for (const host::Procedure* procedure : test::AllProcedures()) {
    if (ByHand(*procedure)) manual.push_back(procedure);
  }
  return manual;
}

// The expansion boards have a page a channel, and FendrilH and FendrilBw take long runs: their
// pages are shared out, so that each test stays short under the sanitizers.
constexpr std::pair<std::string_view, int> kPageShares[] = {
    {"OskelF input", 10},    {"OskelG input", 10},  {"OskelH input", 11},
    {"OskelH-41 input", 11}, {"FendrilH input", 4}, {"FendrilBw input", 2},
};

bool IsManual(std::string_view name) {
  return std::ranges::any_of(ManualProcedures(), [&](const host::Procedure* procedure) {
    return procedure->Name() == name;
  });
}

// Both tables refer to procedures by name. A misspelt or outdated name would match nothing and
// silently have no effect, so it is made to fail here.
TEST(UnseenPages, NameManualProcedures) {
  for (const UnseenPage& unseen : kUnseenPages) {
    EXPECT_TRUE(IsManual(unseen.procedure)) << unseen.procedure;
  }
  for (const auto& [name, count] : kPageShares) EXPECT_TRUE(IsManual(name)) << name;
}

std::vector<test::Share> PageShares() {
  std::vector<test::Share> shares;
  for (const host::Procedure* procedure : ManualProcedures()) {
    // A procedure that kPageShares does not list is asked for as a single share.
    int count = 1;
    for (const auto& [name, its_count] : kPageShares) {
      if (name == procedure->Name()) count = its_count;
    }
    std::ranges::copy(test::Shares({procedure}, count), std::back_inserter(shares));
  }
  return shares;
}

// The empty prefix gives names that begin with UntouchedPage.FailsTheJudge/ and end in what
// ShareName returns. PageShares runs while the tests are being registered, before the first test
// body.
INSTANTIATE_TEST_SUITE_P(, UntouchedPage, testing::ValuesIn(PageShares()), test::ShareName);

}  // namespace
