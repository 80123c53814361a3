#include "host/bench_window.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "device_interface/board.h"
#include "device_interface/device_library.h"
#include "platform/system/text.h"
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

  // The nth control after the one with this text, as a person reads the bench.
  static int After(const ui::WindowView& bench, const std::string& text, int nth = 1) {
    const auto found = std::ranges::find(bench.controls, text, &ui::ControlView::text);
    if (bench.controls.end() - found <= nth) {
      ADD_FAILURE() << "The bench has nothing there after " << text;
      return ui::kNoId;
    }
    return (found + nth)->id;
  }

  static int IdOf(const ui::WindowView& bench, const std::string& text) {
    const auto found = std::ranges::find(bench.controls, text, &ui::ControlView::text);
    return found == bench.controls.end() ? ui::kNoId : found->id;
  }

  // Runs the steps, each of which may look at the bench as it is then, and quits.
  void Do(std::vector<std::function<Step(const ui::WindowView&)>> steps) {
    for (auto& step : steps) {
      script_.push_back([this, step](const ui::WindowView& top) { script_.push_front(step(top)); });
    }
    script_.push_back(Quit{});
    bench_.DoModal();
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
               EXPECT_THAT(top.Text(), HasSubstr("Converter: 0 of 0 to 4095: below its range\n"));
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

// Whatever a person used last, the keys and the wheel turn the selected pot, unless a field is
// being typed in; Page Up raises, as on a slider.
TEST_F(BenchTest, TheKeysTurnThePotWhateverWasUsedLast) {
  using Get = std::function<Step(const ui::WindowView&)>;
  const auto turned = [&](int steps) -> Get {
    return [steps](const ui::WindowView&) -> Step {
      return [steps](const ui::WindowView& now) {
        EXPECT_THAT(now.Text(), HasSubstr(sys::Format("Turned %+d steps", steps)));
      };
    };
  };
  const auto key = [](ui::Key key, bool shift = false) -> Get {
    return [=](const ui::WindowView&) -> Step { return Press{key, ui::kNoId, shift}; };
  };
  const Get apply = [](const ui::WindowView& top) -> Step { return Click{IdOf(top, "Apply")}; };
  const Get wire = [](const ui::WindowView& top) -> Step { return Click{IdOf(top, "Connect")}; };
  const Get unit = [](const ui::WindowView& top) -> Step {
    return Choose{After(top, "Source", 2), 1};
  };
  const Get pot = [](const ui::WindowView& top) -> Step {
    return Choose{After(top, "Trim pots"), 0};
  };
  const Get typing = [](const ui::WindowView& top) -> Step {
    return Type{After(top, "Wires"), "18"};
  };
  const Get wheel = [](const ui::WindowView& top) -> Step {
    return Wheel{IdOf(top, "Apply"), 2, /*shift=*/true};
  };
  std::vector<Get> steps = {apply};
  for (int i = 0; i < 30; ++i) steps.push_back(key(ui::Key::kRight));
  steps.insert(steps.end(), {turned(30),
                             wire,
                             key(ui::Key::kPageUp),
                             turned(50),
                             unit,
                             key(ui::Key::kPageDown),
                             key(ui::Key::kPageDown),
                             turned(10),
                             pot,
                             key(ui::Key::kLeft, /*shift=*/true),
                             key(ui::Key::kUp),
                             key(ui::Key::kDown),
                             key(ui::Key::kDown),
                             turned(-11),
                             typing,
                             key(ui::Key::kLeft),
                             key(ui::Key::kRight),
                             turned(-11),
                             wheel,
                             turned(29)});
  Do(steps);
}

// What the fields take, where the source's ground goes, what is wired, and at which end of its
// scale the converter sits: nothing else on the screen tells which way to turn.
TEST_F(BenchTest, SaysWhatIsInPlaceAndAtWhichEndTheConverterIs) {
  using Get = std::function<Step(const ui::WindowView&)>;
  const auto look = [](std::function<void(const ui::WindowView&)> check) -> Get {
    return [check](const ui::WindowView&) -> Step { return check; };
  };
  const auto type = [](const char* after, int nth, const char* text) -> Get {
    return [=](const ui::WindowView& top) -> Step { return Type{After(top, after, nth), text}; };
  };
  const auto click = [](const char* button) -> Get {
    return [=](const ui::WindowView& top) -> Step { return Click{IdOf(top, button)}; };
  };
  const auto shows = [&](const std::string& text) {
    return look([text](const ui::WindowView& top) {
      EXPECT_THAT(top.Text(), HasSubstr(text));
      ExpectAllTextsFit(top);
    });
  };
  const auto convert = [&](double volts) -> Get {
    return [&, volts](const ui::WindowView&) -> Step {
      board_->bench().Apply(volts, sim::Unit::kVolts, "37", "18");
      MeanCode(*board_);
      return Wait{};
    };
  };
  std::vector<Get> steps = {shows("Pin names to type:"),
                            shows("Page Up"),
                            shows("Page Down"),
                            convert(5.5),
                            shows("Converter: 4095 of 0 to 4095: above its range\n"),
                            convert(-5.5),
                            shows("Converter: 0 of 0 to 4095: below its range\n"),
                            type("Source", 1, "-4.9878"),
                            type("+ to pin", 1, "37"),
                            type("Gnd to pin", 1, "18"),
                            click("Apply"),
                            look([&](const ui::WindowView&) {
                              EXPECT_EQ(board_->bench().Source(sim::Unit::kVolts, "37", "18"),
                                        -4.9878);
                            }),
                            shows("No wires are in place.\n"),
                            type("Wires", 1, "18"),
                            click("Connect"),
                            shows("A wire needs a pin at each end."),
                            type("Wires", 2, "19"),
                            click("Connect"),
                            shows("In place: 18 to 19.\n"),
                            look([&](const ui::WindowView&) {
                              EXPECT_EQ(board_->bench().wires().size(), 1u);
                              for (int pin = 20; pin < 32; ++pin)
                                board_->bench().Connect("Ch 0 +Sense", std::to_string(pin));
                            }),
                            [](const ui::WindowView&) -> Step { return Wait{}; },
                            shows(" more.\n"),
                            click("Unplug all"),
                            shows("No wires are in place.\n")};
  Do(steps);
}

}  // namespace
