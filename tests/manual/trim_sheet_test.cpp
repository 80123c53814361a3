/*
 * Checks the trim sheet apart from any real model: hand-made steps are wrapped as a library call,
 * run on a plain board and watched through a scripted technician. The scripts cover blinking pots,
 * window layout, page text and the meter that follows the board's reading. One test runs a full
 * procedure instead, since it needs a sheet with at least twenty tabs.
 */
#include <gmock/gmock.h>

#include <set>

#include "device_interface/cal_pot.h"
#include "framework/page_manager.h"
#include "manual/trim_steps.h"
#include "tests/support/plain_board.h"
#include "tests/support/runs.h"

namespace {

using Type = ui::WindowView::Type;
constexpr int kBar = 1055;

// The returned call owns its steps, because it runs after the caller's temporary vector is gone.
host::LibraryCall Sheet(std::vector<TrimStep> steps) {
  return [steps = std::move(steps)](const dqComponentNode& node) {
    dqOldCalPageManager pages(&node);
    RunTrimSteps(pages, steps);
  };
}

// Target is the reading the page aims for, and the meter shows the distance from it.
TrimStep Step(unsigned pot, int target = 0) {
  return {"Step", Pot::Index(pot), {"Only line"}, InputPage(0, target)};
}

// The first page uses pot 2 and the second pot 0, so a sheet that flashed the pot with the page's
// own number would fail. Pots start 30 apart, so even the widest, at 20, do not overlap.
TEST(TrimSheet, FlashesEachPagesOwnPotWhateverItsStrip) {
  for (const unsigned width : {9, 11, 14, 20}) {
    test::PlainBoard board;
    board.node().SetBoardImage(288);
    for (unsigned i = 0; i < 3; ++i)
      board.node().AddPot(i, dqCalPot(10 + 30 * i, 4, width, 16, "pot"));
    test::Drive(board, Sheet({Step(2), Step(0)}), [](sim::Technician& user) {
      user.Wait(3);
      EXPECT_EQ(user.FlashingPot(), 2U);
      user.Do(ui::action::SelectTab{1});
      user.Wait(3);
      EXPECT_EQ(user.FlashingPot(), 0U);
    });
  }
}

// The step asks for pot 1, but the board has either no pots or just pot 0.
TEST(TrimSheet, BlinksNothingWithoutAPotToSelect) {
  for (const int pots : {0, 1}) {
    test::PlainBoard board;
    if (pots > 0) board.node().AddPot(0, dqCalPot(10, 4, 11, 16, "pot"));
    test::Drive(board, Sheet({Step(1)}), [](sim::Technician& user) {
      user.Wait(3);
      EXPECT_TRUE(user.Look().flashing.empty());
    });
  }
}

TEST(TrimSheet, OpensAndClosesWithoutPages) {
  test::PlainBoard board;
  board.node().SetBoardImage(230);
  const auto transcript = test::Drive(board, Sheet({}), [](sim::Technician& user) {
    user.Wait(2);
    EXPECT_TRUE(user.Look().Item(ui::kCancel).visible);
  });
  EXPECT_EQ(transcript.Result(Type::kSheet), ui::kOk);
}

// From top to bottom the order is OK, Cancel, picture, with no overlap even when the picture is
// 900 wide.
TEST(TrimSheet, KeepsThePictureAndTheButtonsApart) {
  for (const unsigned width : {200, 400, 900}) {
    test::PlainBoard board;
    board.node().SetBoardImage(width);
    test::Drive(board, Sheet({Step(0)}), [](sim::Technician& user) {
      const ui::WindowView sheet = user.Look();
      EXPECT_GE(sheet.view_bounds.x, 0);
      EXPECT_GT(sheet.view_bounds.y, sheet.Item(ui::kCancel).bounds.bottom());
      EXPECT_GT(sheet.Item(ui::kCancel).bounds.y, sheet.Item(ui::kOk).bounds.bottom());
      EXPECT_TRUE(sheet.Item(ui::kOk).focused);
    });
  }
}

// A sheet of many steps stacks its tabs, so that each step's tab is in view while it is worked.
TEST(TrimSheet, ShowsEveryTabOfALongSheetWhileThePagesAreWorked) {
  // Every tab must become active at some point, which the set of active tabs proves by matching
  // the tab count. The first window has to be the sheet, as the count is taken from it.
  const host::Procedure& procedure = test::ProcedureOf("OskelG");
  const host::Report report = host::Calibrate(procedure, *procedure.make_board(1));
  ASSERT_EQ(report.verdict, host::Verdict::kPass);
  std::set<int> worked;
  for (const auto& [sheet, result] : report.transcript.entries) {
    if (sheet.type != Type::kSheet) continue;
    ASSERT_GE(sheet.tabs.size(), 20u);
    ASSERT_EQ(sheet.tab_bounds.size(), sheet.tabs.size());
    EXPECT_THAT(sheet.clipped_tabs, testing::IsEmpty());
    const ui::Rect& active = sheet.tab_bounds.at(sheet.active_tab);
    EXPECT_LT(active.bottom(), sheet.Item(ui::kOk).bounds.y);
    for (const ui::Rect& tab : sheet.tab_bounds) {
      EXPECT_GE(tab.x, 0);
      EXPECT_LE(tab.bottom(), active.bottom()) << "The active tab's row is in front";
    }
    worked.insert(sheet.active_tab);
  }
  EXPECT_EQ(std::ssize(worked), std::ssize(report.transcript.entries.front().window.tabs));
  EXPECT_THAT(report.transcript.Clipped(), testing::IsEmpty());
}

TEST(InputPage, LeavesLinesAfterTheNullEntryEmpty) {
  test::PlainBoard board;
  const auto transcript = test::Drive(board, Sheet({Step(0)}));
  const ui::WindowView& page = transcript.entries.front().window;
  EXPECT_EQ(page.Item(1014).text, "Only line");
  EXPECT_EQ(page.Item(1015).text + page.Item(1016).text + page.Item(1018).text, "");
}

// The scale shrinks as the reading nears the target. A deviation of 1500 gets a scale of 2048 and
// one of 50 gets 100, while 5000 keeps 4096 and holds the bar at 3000. Green reaches to 2 either
// side, and 3 is red again.
TEST(InputPage, ZoomsTheMeterAndColoursTheBar) {
  constexpr ui::Color kGreen = 0x008000;
  constexpr ui::Color kRed = 0x0000FF;
  const struct {
    int deviation;
    float scale;
    float bar;
    ui::Color color;
  } readings[] = {
      {3000, 4096, 3000, kRed}, {5000, 4096, 3000, kRed}, {1500, 2048, 1500, kRed},
      {-100, 2048, -100, kRed}, {50, 100, 50, kRed},      {3, 50, 3, kRed},
      {2, 50, 2, kGreen},       {-2, 50, -2, kGreen},     {-3, 50, -3, kRed},
  };
  test::PlainBoard board;
  board.FitAI(12, 8);
  test::Drive(board, Sheet({Step(0, /*target=*/100)}), [&](sim::Technician& user) {
    for (const auto& [deviation, scale, bar, color] : readings) {
      // The page's target is 100, so the offset makes the meter show exactly the deviation.
      board.reading = 100 + deviation;
      user.Wait();
      const ui::ControlView meter = user.Look().Item(kBar);
      EXPECT_EQ(std::tie(meter.maximum, meter.value, meter.color), std::tie(scale, bar, color))
          << deviation;
      EXPECT_EQ(meter.minimum, -scale);
    }
  });
}

}  // namespace
