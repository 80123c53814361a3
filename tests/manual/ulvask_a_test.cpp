/*
 * Runs the UlvaskA procedure against simulated boards to check which pages a range brings up and
 * how the run ends when something is wrong. Bad settings, a failing read and broken hardware are
 * each set up on the board before the procedure starts, and the verdict or transcript is examined
 * afterwards.
 */
#include <gmock/gmock.h>

#include "device_interface/device_library.h"
#include "sim/trim_pot/models.h"
#include "sim/trim_pot/trim_pot_board.h"
#include "tests/support/runs.h"

namespace {

using testing::ElementsAre;

const host::Procedure& UlvaskA() { return test::ProcedureOf("UlvaskA"); }

// Both gain voltages lie 0.0146 V below full scale, which is six steps of 10 V / 4096, as both
// ranges span 10 V.
TEST(UlvaskA, TrimsOffsetOnlyOnABipolarRange) {
  const struct {
    int range;
    std::vector<std::string> tabs;
    const char* gain_step;
  } cases[] = {
      {0, {"A/D Offset", "A/D Gain"}, "Range: +/-5 Volts\n1. Apply +4.9854 volts to pin 37.\n"},
      {100, {"A/D Gain"}, "Range: 0-10 Volts\n1. Apply +9.9854 volts to pin 37.\n"},
  };
  for (const auto& [range, tabs, gain_step] : cases) {
    sim::TrimPotBoard board(sim::UlvaskA({.range = range}), 2);
    const host::Report report = host::Calibrate(UlvaskA(), board);
    EXPECT_EQ(report.verdict, host::Verdict::kPass);
    EXPECT_EQ(report.transcript.entries.front().window.tabs, tabs);
    EXPECT_TRUE(report.transcript.Said(gain_step));
  }
}

TEST(UlvaskA, ShowsNoSheetAfterAnUnknownRange) {
  for (const int range : {-1, 108, 300, 301}) {
    const auto board = UlvaskA().make_board(1);
    // The range is overwritten once the board exists, so the procedure meets it when it looks up
    // the voltages.
    dqSetConfig(dq::kBoardInfo, board->node().BoardNumber(), 0, dq::kItemADRange, range);
    const auto transcript = test::Drive(*board, UlvaskA().call);
    EXPECT_THAT(transcript.Messages(), ElementsAre("Unknown voltage range (VoltRangeMinMax())"));
    EXPECT_EQ(transcript.Result(ui::WindowView::Type::kSheet), std::nullopt);
  }
}

TEST(UlvaskA, AReadErrorIsShownOnceAndCancelsTheSheet) {
  const auto board = UlvaskA().make_board(1);
  // The script waits on after the message, so a count still at 14 at the end shows that no call
  // followed the failed one.
  board->FailCall(14);
  const auto transcript = test::Drive(*board, UlvaskA().call, [](sim::Technician& user) {
    user.WaitUntil([](const ui::WindowView& window) {
      return window.type == ui::WindowView::Type::kMessageBox;
    });
    user.Wait(10);
  });
  EXPECT_THAT(transcript.Messages(), ElementsAre(board->node().Board()->Err().ErrMsg()));
  EXPECT_EQ(transcript.Result(ui::WindowView::Type::kSheet), ui::kCancel);
  EXPECT_EQ(board->calls(), 14);
}

TEST(UlvaskA, ABoardThatCannotBeTrimmedDoesNotPass) {
  // Each fault gets a new board, so the first cannot influence the second.
  for (const sim::Fault fault : {sim::Fault::kDeadConverter, sim::Fault::kTrimOutOfReach}) {
    const auto board = UlvaskA().make_board(1);
    ASSERT_TRUE(board->Inject(fault));
    EXPECT_EQ(host::Calibrate(UlvaskA(), *board).verdict, host::Verdict::kCancelled);
  }
}

}  // namespace
