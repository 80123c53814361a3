// Takes every procedure through each fault that its board can have. In every cell the run must end,
// must not state a success unless the board is within its limit, and must leave the stored
// calibration alone when it is cancelled or a step fails, unless it says what stays: each region of
// it that changed must be named by a line that says that it could not be stored or put back.
//
// The long cells share out their runs among several tests, so that each stays short under the
// sanitizers. Each share checks that it sees no gap beyond the known ones; whether a known gap
// still shows is checked on its own, run by run until it does.

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "tests/end_to_end/known_gaps.h"
#include "tests/support/runs.h"

namespace {

using test::Cell;
using test::Gap;

// Every call of a short run. Of a long one the first and last, where it sets up and stores, and a
// spread of those between.
constexpr int kShortRun = 1500;
constexpr int kEdge = 40;
// After a first failure, every call of an undo of up to this many calls. Of a run that goes on
// past it, the first two calls after the failure, one midway and the last, where it stores.
constexpr int kUndoCalls = 24;
// How many tests share out a long cell.
constexpr int kShares = 6;

// The gaps that one procedure's runs show, against the known ones.
class Cells {
 public:
  explicit Cells(const host::Procedure& procedure) : procedure_(procedure) {}

  const host::Procedure& procedure() const { return procedure_; }

  std::unique_ptr<sim::Board> NewBoard() const { return test::ReadyBoard(procedure_, /*seed=*/2); }

  // Runs the procedure on a board that has been given a fault, and notes the gaps that show.
  host::Report Run(const std::string& where, sim::Board& board, const sim::Meddler& meddler = {}) {
    const std::vector<std::uint8_t> before = board.Stored();
    host::Report report = host::Calibrate(procedure_, board, {.meddler = meddler});
    EXPECT_FALSE(report.endless);
    EXPECT_TRUE(report.transcript.Clipped().empty());
    if (test::StatedSuccess(procedure_, report)) {
      if (!(report.error_after <= report.limit)) gaps_.try_emplace(Gap::kUnseen, where);
    } else if (const auto unsaid = Unsaid(board, before, report.transcript)) {
      gaps_.try_emplace(Gap::kStoresAsItGoes, where + ", byte " + std::to_string(*unsaid));
    }
    return report;
  }

  // The gaps that showed must be known. Where the cell has run whole, every known gap must have
  // shown too, so that the table cannot go stale.
  void Close(Cell cell, bool whole) {
    const std::set<Gap> known = Known(cell);
    for (const Gap gap : {Gap::kUnseen, Gap::kStoresAsItGoes}) {
      if (!whole && !gaps_.contains(gap)) continue;
      EXPECT_EQ(gaps_.contains(gap), known.contains(gap))
          << (gap == Gap::kUnseen ? "success stated of a wrong board"
                                  : "stored calibration changed unsaid")
          << (gaps_.contains(gap) ? ", first at " + gaps_.at(gap) : "");
    }
    gaps_.clear();
  }

  bool Shows(Gap gap) const { return gaps_.contains(gap); }

  std::set<Gap> Known(Cell cell) const {
    // Every test process asks this of every procedure as it registers its tests.
    static const auto* const rows = [] {
      auto* compiled = new std::vector<std::pair<test::KnownGap, std::regex>>;
      for (const test::KnownGap& row : test::KnownGaps()) {
        compiled->emplace_back(row, std::regex(row.procedures));
      }
      return compiled;
    }();
    std::set<Gap> known;
    for (const auto& [row, procedures] : *rows) {
      if (std::ranges::count(row.cells, cell) > 0 &&
          std::regex_match(procedure_.Name(), procedures)) {
        known.insert(row.gap);
      }
    }
    return known;
  }

  // Fails call `n` of a run. With `second`, fails as well each call after it that the matrix tries,
  // one run each, until `enough` holds.
  void FailAt(
      int n, bool second, const std::function<bool()>& enough = [] { return false; }) {
    const std::vector<int> thens = second ? SecondFailures(CallsAfterFailing(n)) : std::vector{0};
    for (const int then : thens) {
      if (enough()) return;
      const std::string where = Where(n, then);
      SCOPED_TRACE(where);
      const auto board = NewBoard();
      board->FailCall(n, then);
      Run(where, *board);
    }
  }

  // The calls of a sound run, and which of them the matrix fails.
  std::vector<int> FailingCalls() {
    const auto sound = NewBoard();
    const int first = sound->calls();
    Run("a sound run", *sound);
    const int calls = sound->calls() - first;
    const int stride = calls <= kShortRun ? 1 : (calls / kEdge) | 1;
    std::vector<int> failing;
    for (int n = 1; n <= calls; ++n) {
      if (n <= kEdge || n > calls - kEdge || n % stride == 0) failing.push_back(n);
    }
    return failing;
  }

  // The calls after a first failure that the matrix fails in turn, of the `after` that the run
  // makes.
  static std::vector<int> SecondFailures(int after) {
    if (after <= kUndoCalls) {
      std::vector<int> all(after);
      std::iota(all.begin(), all.end(), 1);
      return all;
    }
    return {1, 2, after / 2, after};
  }

  // How many calls a run makes after its `n`th has failed.
  int CallsAfterFailing(int n) const {
    const auto board = NewBoard();
    const int start = board->calls();
    board->FailCall(n);
    host::Calibrate(procedure_, *board);
    return board->calls() - start - n;
  }

  // "call 7", "call 7, then the next", "call 7, then 3 calls later".
  static std::string Where(int n, int then = 0) {
    const std::string first = "call " + std::to_string(n);
    if (then == 0) return first;
    return first +
           (then == 1 ? ", then the next" : ", then " + std::to_string(then) + " calls later");
  }

 private:
  // A store that is cut short cannot be undone, nor an undo that fails, and either says so in a
  // line that names what it leaves. Returns the first byte that changed without such a line.
  static std::optional<unsigned> Unsaid(const sim::Board& board,
                                        const std::vector<std::uint8_t>& before,
                                        const host::Transcript& transcript) {
    const std::vector<std::uint8_t> after = board.Stored();
    std::vector<sim::StoredRegion> said = board.StoredRegions();
    std::erase_if(said,
                  [&](const sim::StoredRegion& region) { return !Named(region, transcript); });
    for (unsigned i = 0; i < after.size(); ++i) {
      if (i < before.size() && after[i] == before[i]) continue;
      if (std::ranges::none_of(said, [i](const sim::StoredRegion& region) {
            return i >= region.first && i < region.first + region.size;
          })) {
        return i;
      }
    }
    return std::nullopt;
  }

  // Whether a line of the transcript names the region as cut short in its store, or as not put
  // back. A card that says its factors were "not written correctly" may hold them, and a device
  // that "could not store" its calibration says nothing of what it holds: neither tells what stays.
  static bool Named(const sim::StoredRegion& region, const host::Transcript& transcript) {
    static constexpr const char* kFailures[] = {"Error in writing", "could not be put back"};
    const auto contains = [](const std::string& line, const auto& words) {
      return std::ranges::any_of(
          words, [&](const auto& word) { return line.find(word) != std::string::npos; });
    };
    for (const host::Transcript::Entry& entry : transcript.entries) {
      std::istringstream text(entry.window.Text());
      for (std::string line; std::getline(text, line);) {
        if (contains(line, kFailures) && contains(line, region.names)) return true;
      }
    }
    return false;
  }

  const host::Procedure& procedure_;
  std::map<Gap, std::string> gaps_;  // Each with the first run that showed it.
};

// The cells that each procedure's board takes in one test.
class FaultMatrix : public testing::TestWithParam<const host::Procedure*> {};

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
  Cells cells(*GetParam());
  for (const auto& [cell, fault, name] : faults) {
    SCOPED_TRACE(name);
    const auto board = cells.NewBoard();
    if (board->Inject(fault)) cells.Run(name, *board);
    cells.Close(cell, /*whole=*/true);
  }
}

INSTANTIATE_TEST_SUITE_P(, FaultMatrix, testing::ValuesIn(test::AllProcedures()),
                         test::ProcedureName);

// The cells that are shared out.
class SharedFaultMatrix : public testing::TestWithParam<test::Share> {
 protected:
  const test::Share& share() const { return GetParam(); }
};

// Cancels or quits at each step that falls to the share, up to the first that the run does not
// reach: a run that does not reach a step reaches none after it.
void CancelOrQuit(Cells& cells, test::Interruption how, const test::Share& share) {
  const auto board = cells.NewBoard();
  bool happened = true;
  for (int step = share.index; happened; step += share.count) {
    const host::Report report =
        cells.Run("step " + std::to_string(step), *board, test::Interrupt(how, step, happened));
    if (happened) {
      EXPECT_NE(report.outcome, host::Outcome::kCompleted) << "at step " << step;
    }
  }
}

TEST_P(SharedFaultMatrix, CancelOrQuitAtEachStep) {
  Cells cells(*share().procedure);
  for (const auto how : {test::Interruption::kCancel, test::Interruption::kQuit}) {
    SCOPED_TRACE(how == test::Interruption::kCancel ? "cancel" : "quit");
    CancelOrQuit(cells, how, share());
    cells.Close(Cell::kCancelOrQuit, /*whole=*/false);
  }
}

// Cancels at `step` and fails call `then` of those that the run makes after the cancel, none where
// it is 0. Returns how many it makes; nothing where the run does not reach the step.
std::optional<int> CancelThenFail(Cells& cells, int step, int then) {
  const auto board = cells.NewBoard();
  bool happened = false;
  int cancelled_at = 0;
  const sim::Meddler meddler =
      [&, cancel = test::Interrupt(test::Interruption::kCancel, step, happened)](
          const ui::WindowView& window) mutable {
        const bool before = happened;
        std::optional<ui::Action> action = cancel(window);
        if (happened && !before) {
          cancelled_at = board->calls();
          if (then > 0) board->FailCall(then);
        }
        return action;
      };
  if (then == 0) {
    host::Calibrate(cells.procedure(), *board, {.meddler = meddler});
  } else {
    const std::string where =
        "step " + std::to_string(step) + ", " + Cells::Where(then) + " after the cancel";
    SCOPED_TRACE(where);
    cells.Run(where, *board, meddler);
  }
  if (!happened) return std::nullopt;
  return board->calls() - cancelled_at;
}

// Cancels at each step that falls to the share, and fails in turn the calls that the run makes
// after the cancel, as it does with those after a first failure. Stops once `enough` holds.
void CancelThenFailEach(
    Cells& cells, const test::Share& share,
    const std::function<bool()>& enough = [] { return false; }) {
  for (int step = share.index;; step += share.count) {
    const std::optional<int> after = CancelThenFail(cells, step, 0);
    if (!after) return;
    for (const int then : Cells::SecondFailures(*after)) {
      if (enough()) return;
      CancelThenFail(cells, step, then);
    }
  }
}

TEST_P(SharedFaultMatrix, AnUndoFailsAfterACancel) {
  Cells cells(*share().procedure);
  CancelThenFailEach(cells, share());
  cells.Close(Cell::kCancelThenUndoFails, /*whole=*/false);
}

TEST_P(SharedFaultMatrix, NthCallFails) {
  Cells cells(*share().procedure);
  const std::vector<int> failing = cells.FailingCalls();
  for (std::size_t i = 0; i < failing.size(); ++i) {
    if (share().Takes(static_cast<int>(i))) cells.FailAt(failing[i], /*second=*/false);
  }
  cells.Close(Cell::kFailedCall, /*whole=*/false);
}

// A second failure strikes what the run does once the first has: its undo, or what it goes on with.
TEST_P(SharedFaultMatrix, ASecondCallFailsAfterTheFirst) {
  Cells cells(*share().procedure);
  const std::vector<int> failing = cells.FailingCalls();
  for (std::size_t i = 0; i < failing.size(); ++i) {
    if (share().Takes(static_cast<int>(i))) cells.FailAt(failing[i], /*second=*/true);
  }
  cells.Close(Cell::kUndoFails, /*whole=*/false);
}

INSTANTIATE_TEST_SUITE_P(, SharedFaultMatrix,
                         testing::ValuesIn(test::Shares(test::AllProcedures(), kShares)),
                         test::ShareName);

// Each known gap of a shared cell, on each procedure that it names: it must still show, or the
// table has gone stale. Stops at the first run that shows it.
struct KnownInCell {
  const host::Procedure* procedure;
  Cell cell;
  Gap gap;
};

std::vector<KnownInCell> KnownInSharedCells() {
  std::vector<KnownInCell> rows;
  for (const host::Procedure* procedure : test::AllProcedures()) {
    const Cells cells(*procedure);
    for (const Cell cell :
         {Cell::kCancelOrQuit, Cell::kFailedCall, Cell::kUndoFails, Cell::kCancelThenUndoFails}) {
      for (const Gap gap : cells.Known(cell)) rows.push_back({procedure, cell, gap});
    }
  }
  return rows;
}

class KnownGap : public testing::TestWithParam<KnownInCell> {};

TEST_P(KnownGap, StillShows) {
  const auto& [procedure, cell, gap] = GetParam();
  Cells cells(*procedure);
  const auto shows = [&] { return cells.Shows(gap); };
  if (cell == Cell::kCancelOrQuit) {
    for (const auto how : {test::Interruption::kCancel, test::Interruption::kQuit}) {
      if (!shows()) CancelOrQuit(cells, how, {procedure, 0, 1});
    }
  } else if (cell == Cell::kCancelThenUndoFails) {
    CancelThenFailEach(cells, {procedure, 0, 1}, shows);
  } else {
    // From the last call back: these gaps lie where a run stores.
    const std::vector<int> failing = cells.FailingCalls();
    for (auto n = failing.rbegin(); n != failing.rend() && !shows(); ++n) {
      cells.FailAt(*n, cell == Cell::kUndoFails, shows);
    }
  }
  EXPECT_TRUE(shows()) << "a known gap that no longer shows";
}

std::string KnownGapName(const testing::TestParamInfo<KnownInCell>& info) {
  const KnownInCell& row = info.param;
  const char* const cell = row.cell == Cell::kCancelOrQuit          ? "cancel"
                           : row.cell == Cell::kFailedCall          ? "failed_call"
                           : row.cell == Cell::kCancelThenUndoFails ? "failed_undo_after_cancel"
                                                                    : "second_failure";
  return test::TestName(row.procedure->Name() + "_" + cell +
                        (row.gap == Gap::kUnseen ? "_unseen" : "_stores_as_it_goes"));
}

INSTANTIATE_TEST_SUITE_P(, KnownGap, testing::ValuesIn(KnownInSharedCells()), KnownGapName);

}  // namespace
