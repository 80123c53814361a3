// Fails each call that a manual or slider calibration makes of the device library, in turn, with
// the real dialogs and the technician: a range or wiring read before the sheet opens, an output
// held on a page, a configuration or trim register written from one. A failure must be shown, and
// end the sheet as cancelled unless it comes after OK; a sheet closed with OK and nothing shown
// must have left the board within its limit; a sheet that does not end with OK leaves the stored
// trims as they were.

#include "sim/nirbel/nirbel_board.h"
#include "sim/trim_pot/trim_pot_board.h"
#include "tests/support/runs.h"

namespace {

constexpr char kDeviceMessage[] = "The board does not respond.";

// Whether the device library's message came up only once a sheet had been closed with OK, as when
// the outputs are put back at the end.
bool ShownAfterOk(const host::Transcript& transcript) {
  bool closed_with_ok = false;
  for (const auto& [window, result] : transcript.entries) {
    if (window.type == ui::WindowView::Type::kSheet && result == ui::kOk) closed_with_ok = true;
    if (window.Text().find(kDeviceMessage) != std::string::npos && !closed_with_ok) return false;
  }
  return closed_with_ok;
}

std::vector<const host::Procedure*> ManualProcedures() {
  std::vector<const host::Procedure*> manual;
  for (const host::Procedure* procedure : test::AllProcedures()) {
    const auto board = procedure->make_board(1);
    if (dynamic_cast<sim::TrimPotBoard*>(board.get()) != nullptr ||
        dynamic_cast<sim::NirbelBoard*>(board.get()) != nullptr) {
      manual.push_back(procedure);
    }
  }
  return manual;
}

// The runs of a procedure are shared out among this many tests, so that each stays short.
constexpr int kShares = 8;

class FailedCall : public testing::TestWithParam<test::Share> {};

TEST_P(FailedCall, IsShownAndNeverEndsInASilentSuccessOnAWrongBoard) {
  const host::Procedure& procedure = *GetParam().procedure;
  const auto sound = test::ReadyBoard(procedure, /*seed=*/2);
  const int first = sound->calls();
  ASSERT_EQ(host::Calibrate(procedure, *sound).verdict, host::Verdict::kPass);
  const int calls = sound->calls() - first;

  // Every call of a short run. Of a long one, where its pages take readings on every tick, the
  // first and last, where it reads its settings and writes, and a spread of those between.
  constexpr int kShortRun = 400;
  constexpr int kEdge = 60;
  const int stride = calls <= kShortRun ? 1 : (calls / kEdge) | 1;
  for (int n = 1, tried = 0; n <= calls; ++n) {
    if (n > kEdge && n <= calls - kEdge && n % stride != 0) continue;
    if (!GetParam().Takes(tried++)) continue;
    SCOPED_TRACE(testing::Message() << "call " << n << " of " << calls);
    const auto board = test::ReadyBoard(procedure, /*seed=*/2);
    const std::vector<std::uint8_t> stored = board->Stored();
    const int start = board->calls();
    board->FailCall(n);
    const host::Report report = host::Calibrate(procedure, *board);
    EXPECT_FALSE(report.endless);
    const bool shown = report.transcript.Said(kDeviceMessage);
    if (board->calls() - start >= n) {
      EXPECT_TRUE(shown) << "a failure that the user was not told of";
    }
    if (report.outcome == host::Outcome::kCompleted && !shown) {
      EXPECT_LE(report.error_after, report.limit) << "a silent success on a wrong board";
    }
    if (report.outcome == host::Outcome::kCompleted && shown) {
      EXPECT_TRUE(ShownAfterOk(report.transcript)) << "a sheet that went on after a failure";
    }
    if (report.outcome != host::Outcome::kCompleted || shown) {
      EXPECT_EQ(board->Stored(), stored) << "a failed run that kept its trims";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, FailedCall, testing::ValuesIn(test::Shares(ManualProcedures(), kShares)),
                         test::ShareName);

}  // namespace
