// Takes every procedure through each fault that its board can have. In every cell the run must end,
// must not state a success unless the board is within its limit, and must leave the stored
// calibration alone when it is cancelled or a step fails.

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "device_interface/device_library.h"
#include "tests/end_to_end/known_gaps.h"
#include "tests/support/runs.h"

namespace {

using test::Cell;
constexpr int kDeviceErrors[] = {
    dq::kErrBadRange,     dq::kErrNotSupported,  dq::kErrNotConfigurable, dq::kErrNoSuchBoard,
    dq::kErrUnknownItem,  dq::kErrBadChannel,    dq::kErrNotResponding,   dq::kErrScanFailed,
    dq::kErrMemoryAccess, dq::kErrSelfCalOffset, dq::kErrSelfCalGain,     dq::kErrSelfCalReference,
    dq::kErrSelfCalStore,
};

using test::Gap;

class FaultMatrix : public testing::TestWithParam<const host::Procedure*> {
 protected:
  // Runs the procedure on a board that has been given a fault, and notes the gaps that show.
  host::Report Run(const std::string& where, sim::Board& board, const sim::Meddler& meddler = {}) {
    const std::vector<std::uint8_t> before = board.Stored();
    host::Report report = host::Calibrate(*GetParam(), board, {.meddler = meddler});
    EXPECT_FALSE(report.endless);
    EXPECT_TRUE(report.transcript.Clipped().empty());
    if (StatedSuccess(report)) {
      if (!(report.error_after <= report.limit)) gaps_.try_emplace(Gap::kUnseen, where);
    } else if (board.Stored() != before && !StoreFailed(report.transcript)) {
      gaps_.try_emplace(Gap::kStoresAsItGoes, where);
    }
    return report;
  }

  // The gaps that showed must be exactly the known ones, so that the table cannot go stale.
  void CloseCell(Cell cell) {
    std::set<Gap> known;
    for (const test::KnownGap& row : test::KnownGaps()) {
      if (std::ranges::count(row.cells, cell) > 0 &&
          std::regex_match(GetParam()->Name(), std::regex(row.procedures))) {
        known.insert(row.gap);
      }
    }
    for (const Gap gap : {Gap::kUnseen, Gap::kStoresAsItGoes}) {
      EXPECT_EQ(gaps_.contains(gap), known.contains(gap))
          << (gap == Gap::kUnseen ? "success stated of a wrong board"
                                  : "stored calibration changed")
          << (gaps_.contains(gap) ? ", first at " + gaps_.at(gap) : "");
    }
    gaps_.clear();
  }

  std::unique_ptr<sim::Board> NewBoard() { return test::ReadyBoard(*GetParam(), /*seed=*/2); }

 private:
  // A sheet closed with OK states a success only where no error was shown on the way.
  bool StatedSuccess(const host::Report& report) const {
    if (report.outcome != host::Outcome::kCompleted) return false;
    return GetParam()->outcome != host::SheetOutcome || !ErrorShown(report.transcript);
  }

  static bool ErrorShown(const host::Transcript& transcript) {
    return std::ranges::any_of(transcript.Messages(), [](const std::string& message) {
      return std::ranges::any_of(kDeviceErrors, [&](int code) {
        char text[dq::kErrMsgSize] = {};
        dqGetErrMsg(code, text);
        return message.find(text) != std::string::npos;
      });
    });
  }

  // A store that is cut short cannot be undone, and says so.
  static bool StoreFailed(const host::Transcript& transcript) {
    return transcript.Said("Error in writing");
  }

  std::map<Gap, std::string> gaps_;  // Each with the first run that showed it.
};

TEST_P(FaultMatrix, HardwareFaults) {
  const struct {
    Cell cell;
    sim::Fault fault;
    const char* name;
  } faults[] = {
      {Cell::kDeadConverter, sim::Fault::kDeadConverter, "dead converter"},
      {Cell::kStuckBusy, sim::Fault::kStuckBusy, "stuck busy"},
      {Cell::kTrimOutOfReach, sim::Fault::kTrimOutOfReach, "trim out of reach"},
      {Cell::kErasedReferences, sim::Fault::kErasedReferences, "erased references"},
      {Cell::kWriteProtected, sim::Fault::kWriteProtected, "write-protected memory"},
      {Cell::kLooseWire, sim::Fault::kLooseWire, "loose wire"},
      {Cell::kRisingGain, sim::Fault::kRisingGain, "rising gain"},
  };
  for (const auto& [cell, fault, name] : faults) {
    SCOPED_TRACE(name);
    const auto board = NewBoard();
    if (board->Inject(fault)) Run(name, *board);
    CloseCell(cell);
  }
}

TEST_P(FaultMatrix, CancelOrQuitAtEachStep) {
  for (const auto how : {test::Interruption::kCancel, test::Interruption::kQuit}) {
    SCOPED_TRACE(how == test::Interruption::kCancel ? "cancel" : "quit");
    const auto board = NewBoard();
    bool happened = true;
    for (int step = 0; happened; ++step) {
      const host::Report report =
          Run("step " + std::to_string(step), *board, test::Interrupt(how, step, happened));
      if (happened) {
        EXPECT_NE(report.outcome, host::Outcome::kCompleted) << "at step " << step;
      }
    }
    CloseCell(Cell::kCancelOrQuit);
  }
}

TEST_P(FaultMatrix, NthCallFails) {
  const auto sound = NewBoard();
  const int first = sound->calls();
  Run("a sound run", *sound);
  const int calls = sound->calls() - first;

  // Every call of a short run. Of a long one the first and last, where it sets up and stores, and a
  // spread of those between.
  constexpr int kShortRun = 1500;
  constexpr int kEdge = 40;
  const int stride = calls <= kShortRun ? 1 : (calls / kEdge) | 1;
  for (int n = 1; n <= calls; ++n) {
    if (n > kEdge && n <= calls - kEdge && n % stride != 0) continue;
    const std::string where = (testing::Message() << "call " << n << " of " << calls).GetString();
    SCOPED_TRACE(where);
    const auto board = NewBoard();
    board->FailCall(n);
    Run(where, *board);
  }
  CloseCell(Cell::kFailedCall);
}

INSTANTIATE_TEST_SUITE_P(, FaultMatrix, testing::ValuesIn(test::AllProcedures()),
                         test::ProcedureName);

}  // namespace
