#include "host/bench_window.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "device_interface/board.h"
#include "device_interface/device_library.h"
#include "tests/platform/ui_fixture.h"
#include "tests/support/runs.h"

namespace {

using namespace ui::action;
using testing::HasSubstr;

class BenchTest : public ui::UiTest {
 protected:
  BenchTest() { bench_.ShowBeside(); }

  static int TurnId(const ui::WindowView& bench) {
    for (const ui::ControlView& control : bench.controls) {
      if (control.kind == ui::Kind::kTrackbar) return control.id;
    }
    ADD_FAILURE() << "The bench has no pot to turn";
    return ui::kNoId;
  }

  static void ExpectAllTextsFit(const ui::WindowView& bench) {
    for (const ui::ControlView& control : bench.controls) {
      EXPECT_FALSE(control.visible && control.clipped) << control.text;
    }
  }

  const host::Procedure& procedure_ = test::ProcedureOf("UlvaskA");
  std::unique_ptr<sim::Board> board_ = procedure_.make_board(1);
  host::BenchWindow bench_{*board_};
};

// The converter's mean code, at the offset page's point: channel 0, +/-5 V.
double MeanCode(sim::Board& board) {
  auto& converter = dynamic_cast<dqBoard&>(board);
  double sum = 0;
  for (int i = 0; i < 64; ++i) {
    std::uint16_t code = 0;
    converter.AIn(0, dq::kBip5Volts, &code);
    sum += code;
  }
  return sum / 64;
}

TEST_F(BenchTest, ShowsTheResultUntilThePersonClosesIt) {
  const std::string summary =
      "PCMFendrilAw temperature-voltage: CANCELLED, worst error 1234.56 -> 1234.56 degrees, "
      "1234.5 s of board time";
  const auto shown = [&](const ui::WindowView& top) {
    EXPECT_EQ(top.title, "Bench");
    EXPECT_THAT(top.Text(), HasSubstr(summary));
    EXPECT_THAT(top.Text(), HasSubstr("The limit is 0.55 degrees."));
    EXPECT_THAT(top.Text(), testing::Not(HasSubstr("Follow the instructions.")));
    EXPECT_TRUE(top.close_enabled);
    ExpectAllTextsFit(top);
  };
  // Enter, which ended the run on the library's sheet, does not take the result away unseen.
  const auto enter_on_the_pot = [&](const ui::WindowView& top) {
    script_.push_front(Press{ui::Key::kEnter, TurnId(top)});
  };
  script_ = {shown, enter_on_the_pot, Wait{}, shown, Close{}};
  EXPECT_EQ(bench_.ShowResult(summary, "The limit is 0.55 degrees."), ui::kCancel);
  EXPECT_FALSE(bench_.IsOpen());
}

TEST_F(BenchTest, ClosesByItsFocusedButtonToo) {
  script_ = {[](const ui::WindowView& top) {
               const auto focused =
                   std::ranges::find(top.controls, true, &ui::ControlView::focused);
               ASSERT_NE(focused, top.controls.end());
               EXPECT_EQ(focused->text, "Close");
             },
             Press{ui::Key::kEnter}};
  EXPECT_EQ(bench_.ShowResult("UlvaskA input: PASS", "The limit is 2.05 counts."), ui::kOk);
}

// From the start, a coarse turn takes the pot about a count at a time to the null, and a fine one
// the rest of the way; the bench tells while the converter sits at the end of its scale.
TEST_F(BenchTest, NullsUlvaskAsOffsetInAFewDozenCoarseTurns) {
  board_->bench().Apply(-4.9878, sim::Unit::kVolts, "37", "18");
  constexpr double kNull = 4.997;  // The code of -4.9878 V.
  int presses = 0;
  std::function<Look(bool)> turn = [&](bool coarse) -> Look {
    return [&, coarse](const ui::WindowView& top) {
      const double error = MeanCode(*board_) - kNull;
      if (std::abs(error) < (coarse ? 1.0 : 0.1) || presses > 1000) return;
      ++presses;
      script_.push_front(turn(coarse));
      script_.push_front(Press{error < 0 ? ui::Key::kRight : ui::Key::kLeft, TurnId(top), coarse});
    };
  };
  int coarse_presses = 0;
  script_ = {[&](const ui::WindowView&) { MeanCode(*board_); },
             Wait{},
             [&](const ui::WindowView& top) {
               EXPECT_THAT(top.Text(),
                           HasSubstr("Converter: 0 of 0 to 4095, at its end: over range"));
               ExpectAllTextsFit(top);
             },
             turn(/*coarse=*/true),
             [&](const ui::WindowView&) { coarse_presses = std::exchange(presses, 0); },
             turn(/*coarse=*/false),
             Wait{},
             [&](const ui::WindowView& top) {
               EXPECT_THAT(top.Text(), HasSubstr("Converter: 5 of 0 to 4095\n"));
               ExpectAllTextsFit(top);
             },
             Quit{}};
  bench_.DoModal();
  EXPECT_GT(coarse_presses, 10);
  EXPECT_LE(coarse_presses, 40);
  EXPECT_LE(presses, 20);  // No more than a coarse turn holds.
}

}  // namespace
