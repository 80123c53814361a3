#include "host/bench_window.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ranges>

#include "device_interface/board.h"
#include "device_interface/device_library.h"
#include "platform/system/text.h"
#include "sim/nirbel/nirbel_board.h"
#include "sim/self_cal/self_cal_board.h"
#include "tests/platform/ui_fixture.h"
#include "tests/support/runs.h"
#include "usb_net_auto/device_run/device_run_dialog.h"

namespace {

using namespace ui::action;
using testing::HasSubstr;

// A text as a person reads it: where a line must not break, the bench spaces it so.
std::string Read(std::string text) {
  constexpr std::string_view kNoBreakSpace = "\u00A0";
  for (auto space = text.find(kNoBreakSpace); space != std::string::npos;
       space = text.find(kNoBreakSpace)) {
    text.replace(space, kNoBreakSpace.size(), " ");
  }
  return text;
}

class BenchTest : public ui::UiTest {
 protected:
  using Get = std::function<Step(const ui::WindowView&)>;

  explicit BenchTest(const std::string& model = "UlvaskA",
                     sim::Section section = sim::Section::kInput)
      : procedure_(test::ProcedureOf(model, section)) {
    bench_.ShowBeside();
  }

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

  // Every text in full, and no control over another but a group box around those that it holds.
  static void ExpectAllTextsFit(const ui::WindowView& bench) {
    std::vector<const ui::ControlView*> shown;
    for (const ui::ControlView& control : bench.controls) {
      EXPECT_FALSE(control.visible && control.clipped) << control.text;
      if (control.visible) shown.push_back(&control);
    }
    const auto overlap = [](const ui::Rect& a, const ui::Rect& b) {
      return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
    };
    const auto inside = [](const ui::Rect& a, const ui::Rect& b) {
      return a.x >= b.x && a.right() <= b.right() && a.y >= b.y && a.bottom() <= b.bottom();
    };
    for (const ui::ControlView* one : shown) {
      for (const ui::ControlView* other : shown) {
        if (one >= other || !overlap(one->bounds, other->bounds)) continue;
        const bool grouped =
            (other->kind == ui::Kind::kGroupBox && inside(one->bounds, other->bounds)) ||
            (one->kind == ui::Kind::kGroupBox && inside(other->bounds, one->bounds));
        EXPECT_TRUE(grouped) << "\"" << one->text << "\" lies over \"" << other->text << "\"";
      }
    }
  }

  static Get Check(std::function<void(const ui::WindowView&)> check) {
    return [check](const ui::WindowView&) -> Step { return check; };
  }
  static Get TypeIn(const char* after, int nth, std::string text) {
    return [=](const ui::WindowView& top) -> Step { return Type{After(top, after, nth), text}; };
  }
  static Get ClickOn(const char* button) {
    return [=](const ui::WindowView& top) -> Step { return Click{IdOf(top, button)}; };
  }
  static Get Shows(const std::string& text) {
    return Check([text](const ui::WindowView& top) {
      EXPECT_THAT(Read(top.Text()), HasSubstr(text));
      ExpectAllTextsFit(top);
    });
  }
  static std::vector<Get> Wire(const std::string& one, const std::string& other) {
    return {TypeIn("Wires", 1, one), TypeIn("Wires", 2, other), ClickOn("Connect")};
  }
  static std::vector<Get> Source(const std::string& value, const std::string& plus,
                                 const std::string& ground) {
    return {TypeIn("Source", 1, value), TypeIn("+ to pin", 1, plus),
            TypeIn("Gnd to pin", 1, ground), ClickOn("Apply")};
  }

  const host::Procedure& procedure_;
  std::unique_ptr<sim::Board> board_ = procedure_.make_board(1);
  // The run's dialog as a test stages it, where it does; else the top window.
  std::optional<ui::WindowView> run_;
  host::BenchWindow bench_{*board_, [this] { return run_ ? *run_ : ui::Desktop::TopWindow(); }};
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

// The result's line wraps between words only: no number is parted from its unit.
TEST_F(BenchTest, ShowsTheResultUntilThePersonClosesIt) {
  const std::string summary =
      "PCMFendrilAw temperature-voltage: CANCELLED, worst error 1234.56 -> 1234.56 degrees, "
      "1234.5 s of board time";
  const auto shown = [&](const ui::WindowView& top) {
    EXPECT_EQ(top.title, "Bench");
    const auto result = std::ranges::find(top.controls, true, &ui::ControlView::bold);
    ASSERT_NE(result, top.controls.end());
    EXPECT_EQ(Read(result->text), summary);
    EXPECT_THAT(result->text, testing::Not(testing::ContainsRegex("[0-9] ")));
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

// The longest result: a run on all channels but one, and one that was not chosen changed.
TEST_F(BenchTest, ShowsTheResultOfARunOnSomeChannelsWhole) {
  script_ = {[](const ui::WindowView& top) { ExpectAllTextsFit(top); }, Close{}};
  bench_.ShowResult(
      "HobrinM-tagged input: FAIL, worst error 1234.56 -> 1234.56 counts on channels 0, 1, 2, 3, "
      "4, 5 and 6, in 1234.5 s of board time",
      "The limit is 2.24 counts. A channel not chosen changed.");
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
  const auto convert = [&](double volts) -> Get {
    return [&, volts](const ui::WindowView&) -> Step {
      board_->bench().Apply(volts, sim::Unit::kVolts, "37", "18");
      MeanCode(*board_);
      return Wait{};
    };
  };
  std::vector<Get> steps = {Shows("Pin names to type:"),
                            Shows("Page Up"),
                            Shows("Page Down"),
                            convert(5.5),
                            Shows("Converter: 4095 of 0 to 4095: above its range\n"),
                            convert(-5.5),
                            Shows("Converter: 0 of 0 to 4095: below its range\n")};
  for (const std::vector<Get>& more :
       {Source("-4.9878", "37", "18"),
        {Check([&](const ui::WindowView&) {
           EXPECT_EQ(board_->bench().Source(sim::Unit::kVolts, "37", "18"), -4.9878);
         }),
         Shows("No wires are in place.\n"), TypeIn("Wires", 1, "18"), ClickOn("Connect"),
         Shows("A wire needs a pin at each end.")},
        Wire("18", "Ch 0 +"),
        {Shows("In place: 18 to Ch 0 +.\n"), ClickOn("Unplug all"),
         Shows("No wires are in place.\n")}}) {
    steps.insert(steps.end(), more.begin(), more.end());
  }
  Do(steps);
}

// However wide its letters, every status shows whole: the bench grows to hold its last line.
TEST_F(BenchTest, ShowsAStatusOfWideWordsWhole) {
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += (i == 0 ? "" : " ") + std::string("WMW");
  std::vector<Get> steps;
  for (const std::string& name : {wide, std::string(95, 'W'), std::string(95, 'i')}) {
    for (const std::vector<Get>& more : {Wire(name, "37"), {Shows("\" on this board")}}) {
      steps.insert(steps.end(), more.begin(), more.end());
    }
  }
  Do(steps);
}

// Only a pin that the board has takes a wire or a lead, and the source only a number within its
// reach. Anything else is refused, saying what the bench takes, and changes nothing; a refused
// value says what the source still gives.
TEST_F(BenchTest, RefusesWhatItCannotWireAndChangesNothing) {
  const auto unchanged = Check([&](const ui::WindowView&) {
    EXPECT_EQ(board_->bench().Source(sim::Unit::kVolts, "37", "18"), -4.9878);
    EXPECT_EQ(board_->bench().wires().size(), 1u);
  });
  const std::string no_pin = "\" on this board: see \"Pin names to type\" above.";
  const std::string still = " It still gives -4.9878 volts.";
  const std::string volts = "The source takes a number from -10.5 to +10.5 volts." + still;
  std::vector<std::pair<std::vector<Get>, std::string>> refused = {
      {Wire("pin99", "37"), "No pin \"pin99" + no_pin},
      {Wire("18", "Ch 1 +"), "No pin \"Ch 1 +" + no_pin},
      {Source("+1", "pin 37", "18"), "No pin \"pin 37" + no_pin + still},
      {Source("+1", "37", "Gnd"), "No pin \"Gnd" + no_pin + still},
      {Source("+1", "37", ""), "The source needs a pin for + and one for Gnd." + still},
      {{TypeIn("Wires", 1, "37"), TypeIn("Wires", 2, "Ch 0 +"), ClickOn("Remove")},
       "No such wire is in place."},
  };
  for (const char* value : {"abc", "", " ", "nan", "inf", "-4.9878x", "1,5", "0x10", "10.6",
                            "-10.51", "1e400", "++1"}) {
    refused.push_back({Source(value, "37", "18"), volts});
  }
  std::vector<Get> steps = Source("1x", "37", "18");
  for (const std::vector<Get>& more :
       {{Shows("The source takes a number from -10.5 to +10.5 volts. It is still off.")},
        Source("-4.9878", "37", "18"),
        Wire("18", "37"),
        {Shows("In place: 18 to 37.\n")}}) {
    steps.insert(steps.end(), more.begin(), more.end());
  }
  for (const auto& [refusal, message] : refused) {
    steps.insert(steps.end(), refusal.begin(), refusal.end());
    steps.insert(steps.end(), {Shows(message), unchanged});
  }
  // Within its reach, in either unit, in the forms that the pages print.
  const Get milliamps = [](const ui::WindowView& top) -> Step {
    return Choose{After(top, "Source", 2), 1};
  };
  for (const std::vector<Get>& more :
       {Source(" +10.5 ", " 37", "18 "),
        {Shows("The source gives +10.5 volts."), milliamps},
        Source("25.5", "37", "18"),
        {Shows("The source takes a number from -25 to +25 mA. It still gives +10.5 volts.")},
        Source("-25", "37", "18"),
        {Shows("The source gives -25 mA."), Check([&](const ui::WindowView&) {
           EXPECT_EQ(board_->bench().Source(sim::Unit::kMilliamps, "37", "18"), -25);
         })},
        Source("-25.1", "37", "18"),
        {Shows("The source takes a number from -25 to +25 mA. It still gives -25 mA.")},
        {ClickOn("Unplug all")},
        Source("abc", "37", "18"),
        {Shows("The source takes a number from -25 to +25 mA. It is still off.")}}) {
    steps.insert(steps.end(), more.begin(), more.end());
  }
  Do(steps);
}

// However long the name that a person typed, the refusal shows whole, and nothing lies over it.
TEST_F(BenchTest, ShowsALongRefusalWhole) {
  const std::string words =
      "the pin beside the connector at the far end of the board, which the manual calls the "
      "first one.";
  const std::string letters(95, 'x');
  ASSERT_EQ(words.size(), 95u);
  std::vector<Get> steps;
  for (const std::string& name : {words, letters}) {
    for (const std::vector<Get>& more : {Wire(name, "37"),
                                         {Shows("No pin \""), Shows("\" on this board")},
                                         Source("+1", "37", name),
                                         {Shows("It is still off.")}}) {
      steps.insert(steps.end(), more.begin(), more.end());
    }
  }
  Do(steps);
}

// The meter's leads go only on pins of the board, as the source's do: until both are, it reads
// nothing, rather than a level that no pin has.
TEST_F(BenchTest, MetersOnlyBetweenPinsOfTheBoard) {
  const Get tick = [](const ui::WindowView&) -> Step { return Wait{}; };
  const auto reads = [&](const std::string& text) {
    return Check([text](const ui::WindowView& top) {
      EXPECT_EQ(top.Item(After(top, "- pin", 3)).text, text);
      ExpectAllTextsFit(top);
    });
  };
  std::vector<Get> steps = Source("-4.9878", "37", "18");
  steps.insert(steps.end(), {tick, reads(""), TypeIn("+ pin", 1, "pin99"), TypeIn("- pin", 1, "18"),
                             tick, reads("No such pin on this board."), TypeIn("+ pin", 1, " 37"),
                             tick, Shows("-4.98"), TypeIn("- pin", 1, "Gnd"), tick,
                             reads("No such pin on this board.")});
  Do(steps);
}

// The meter shows what lies across its leads: what the board puts there, else the source where
// it lies across them, directly or by wires, signed by which lead is where, and else that it reads
// nothing. It never makes up a level.
class Meter : public BenchTest {
 protected:
  explicit Meter(const std::string& model = "UlvaskEw", sim::Section section = sim::Section::kInput)
      : BenchTest(model, section) {}

  static constexpr int kVolts = 0;
  static constexpr int kMilliamps = 1;

  // The meter's leads on these pins, and what it then shows.
  static std::vector<Get> Reads(const std::string& plus, const std::string& minus, int unit,
                                const std::string& text) {
    return {TypeIn("+ pin", 1, plus), TypeIn("- pin", 1, minus),
            [unit](const ui::WindowView& top) -> Step {
              return Choose{After(top, "- pin", 2), unit};
            },
            [](const ui::WindowView&) -> Step { return Wait{}; },
            Check([=](const ui::WindowView& top) {
              EXPECT_EQ(top.Item(After(top, "- pin", 3)).text, text) << plus << " to " << minus;
              ExpectAllTextsFit(top);
            })};
  }
  // What the board itself puts between two pins, as the meter shows it.
  std::string BoardLevel(const sim::Pin& plus, const sim::Pin& minus, sim::Unit unit,
                         const char* unit_name) const {
    const auto level = board_->Measure(unit, plus, minus);
    EXPECT_TRUE(level.has_value()) << plus << " to " << minus;
    return sys::Format("%+.6f %s", level.value_or(0), unit_name);
  }
};

TEST_F(Meter, ShowsWhatLiesAcrossItsLeadsAndNothingElse) {
  constexpr char kNothing[] = "The meter reads nothing between these pins.";
  constexpr char kZero[] = "+0.000000 volts";
  const auto board_level = [&](const sim::Pin& plus, const sim::Pin& minus) {
    return BoardLevel(plus, minus, sim::Unit::kVolts, "volts");
  };
  const std::string reference = board_level("HD1 1", "HD1 2");
  EXPECT_THAT(reference, testing::StartsWith("+1.6"));  // The A/D reference's test point.
  const auto reads = &Meter::Reads;
  std::vector<Get> steps = Source("-4.9878", "1", "20");
  for (const std::vector<Get>& more : {
           {Shows("The source gives -4.9878 volts.\n")},
           reads("1", "20", kVolts, "-4.987800 volts"),
           reads("20", "1", kVolts, "+4.987800 volts"),
           reads("1", "20", kMilliamps, kNothing),  // The source gives volts.
           reads("Ch 0 +", "20", kVolts, kNothing),
           reads("1", "HD1 2", kVolts, kNothing),
           reads("HD1 1", "HD1 2", kVolts, reference),
           reads("HD1 2", "HD1 1", kVolts, board_level("HD1 2", "HD1 1")),
           reads("HD1 1", "pin99", kVolts, "No such pin on this board."),
           // A wire takes the source on to another pin; one across the source shorts it.
           Wire("1", "Ch 0 +"),
           {Shows("The wire is connected.\n")},
           reads("ch 0 +", "20", kVolts, "-4.987800 volts"),
           reads("20", "Ch 0 +", kVolts, "+4.987800 volts"),
           reads("Ch 0 +", "1", kVolts, kZero),  // One wire joins them.
           reads("20", "20", kVolts, kZero),
           reads("20", "20", kMilliamps, "+0.000000 mA"),
           Wire("Ch 0 +", "20"),
           {Shows("The wire is connected. It shorts the source: 0 volts lie across it.")},
           reads("1", "20", kVolts, kZero),
           reads("20", "1", kVolts, kZero),
           reads("1", "20", kMilliamps, kNothing),
           // Once it is shorted, a further wire is no news, and the source set anew is.
           Wire("1", "20"),
           {Shows("The wire is connected.\n")},
           Source("-4.9878", "1", "20"),
           {Shows("The source gives -4.9878 volts. The wires in place short it: 0 volts lie "
                  "across it.")},
           reads("1", "20", kVolts, kZero),
       }) {
    steps.insert(steps.end(), more.begin(), more.end());
  }
  Do(steps);
}

class OutputMeter : public Meter {
 protected:
  OutputMeter() : Meter("Nirbel", sim::Section::kOutput) {}
};

// A board that knows an output's level against ground knows it the other way round too.
TEST_F(OutputMeter, ReadsAnOutputWithTheLeadsEitherWayRound) {
  const std::string level = BoardLevel("21", "19", sim::Unit::kVolts, "volts");
  const double volts = board_->Measure(sim::Unit::kVolts, "21", "19").value_or(0);
  std::vector<Get> steps = Reads("21", "19", kVolts, level);
  const std::vector<Get> reversed = Reads("19", "21", kVolts, sys::Format("%+.6f volts", -volts));
  steps.insert(steps.end(), reversed.begin(), reversed.end());
  Do(steps);
}

// Between two outputs lies the difference of their levels against ground.
TEST_F(OutputMeter, ReadsAcrossTwoOutputs) {
  auto& outputs = dynamic_cast<sim::NirbelBoard&>(*board_).codes;  // Pins 21 and 23.
  outputs.at(0) = 65000;
  outputs.at(1) = 20000;
  const double first = board_->Measure(sim::Unit::kVolts, "21", "19").value_or(0);
  const double second = board_->Measure(sim::Unit::kVolts, "23", "19").value_or(0);
  EXPECT_GT(first, 9);
  EXPECT_LT(second, -3);
  std::vector<Get> steps;
  for (const std::vector<Get>& more :
       {Reads("21", "23", kVolts, sys::Format("%+.6f volts", first - second)),
        Reads("23", "21", kVolts, sys::Format("%+.6f volts", second - first)),
        Reads("21", "21", kVolts, "+0.000000 volts")}) {
    steps.insert(steps.end(), more.begin(), more.end());
  }
  Do(steps);
}

// A board that has no level of its own between the source's pins shows the source there.
class CardMeter : public Meter {
 protected:
  CardMeter() : Meter("PCMFendrilA", sim::Section::kInput) {}
};

TEST_F(CardMeter, ReadsTheSourceEitherWayRoundInEitherUnit) {
  const Get milliamps = [](const ui::WindowView& top) -> Step {
    return Choose{After(top, "Source", 2), 1};
  };
  std::vector<Get> steps = Source("+1.5", "1", "17");
  for (const std::vector<Get>& more : {Reads("1", "17", kVolts, "+1.500000 volts"),
                                       Reads("17", "1", kVolts, "-1.500000 volts"),
                                       {milliamps},
                                       Source("+1.5", "1", "17"),
                                       Reads("1", "17", kMilliamps, "+1.500000 mA"),
                                       Reads("17", "1", kMilliamps, "-1.500000 mA")}) {
    steps.insert(steps.end(), more.begin(), more.end());
  }
  Do(steps);
}

// The cards' input and the meter see the same: a source applied across a wire already in place
// is shorted as much as one that a wire shorts later.
struct Card {
  const char* model;
  const char* plus;
  const char* ground;
};

class Cards : public Meter, public testing::WithParamInterface<Card> {
 protected:
  Cards() : Meter(GetParam().model) {}
};

TEST_P(Cards, ConvertWhatTheMeterReads) {
  const auto [model, plus, ground] = GetParam();
  double zero = 0;
  const Get at_zero = Check([&](const ui::WindowView&) { zero = MeanCode(*board_); });
  // +1.5 V lies some hundreds of counts from 0 V on any of these converters.
  const auto converts = [&](bool source) {
    return Check([&, source](const ui::WindowView&) {
      const double counts = MeanCode(*board_) - zero;
      if (source) {
        EXPECT_GT(counts, 200) << model;
      } else {
        EXPECT_NEAR(counts, 0, 1) << model;
      }
    });
  };
  const std::string zero_volts = "+0.000000 volts";
  std::vector<Get> steps = {at_zero};
  for (const std::vector<Get>& more :
       {Wire(plus, ground),
        {Shows("The wire is connected.\n")},
        Source("+1.5", plus, ground),
        {Shows("The source gives +1.5 volts. The wires in place short it: 0 volts lie across it.")},
        Reads(plus, ground, kVolts, zero_volts),
        {converts(false)},
        {TypeIn("Wires", 1, plus), TypeIn("Wires", 2, ground), ClickOn("Remove")},
        Reads(plus, ground, kVolts, "+1.500000 volts"),
        {converts(true)},
        Wire(ground, plus),
        {Shows("It shorts the source: 0 volts lie across it.")},
        Reads(plus, ground, kVolts, zero_volts),
        {converts(false)}}) {
    steps.insert(steps.end(), more.begin(), more.end());
  }
  Do(steps);
}

INSTANTIATE_TEST_SUITE_P(PCMCIA, Cards,
                         testing::Values(Card{"PCMFendrilA", "1", "17"},
                                         Card{"PCMUlvaskA", "1", "9"}),
                         [](const auto& info) { return std::string(info.param.model); });

// A switch takes a whole position, and nothing else moves it.
class Switches : public BenchTest {
 protected:
  Switches() : BenchTest("FendrilV", sim::Section::kTemperature) {}
};

TEST_F(Switches, TakeOnlyAWholePosition) {
  const auto at = [&](int position) {
    return Check([&, position](const ui::WindowView&) {
      EXPECT_EQ(board_->bench().switches.at("S1 at CAL"), position);
    });
  };
  std::vector<Get> steps;
  for (const char* typed : {"x", "", "1.5", "1x", "0x1"}) {
    steps.insert(steps.end(),
                 {TypeIn("Switches", 2, typed), ClickOn("Set"),
                  Shows("A switch's position is a whole number, such as 0 or 1."), at(0)});
  }
  steps.insert(steps.end(),
               {TypeIn("Switches", 2, " 1 "), ClickOn("Set"), Shows("The switch is set."), at(1)});
  Do(steps);
}

// Every wire stays in view however many there are: the list wraps, and the bench grows to hold it.
class ShortedChannels : public BenchTest {
 protected:
  ShortedChannels() : BenchTest("BrunokT") {}

  // Each wire in place, whole, and nothing over anything else.
  Get ShowsEveryWire() const {
    return Check([this](const ui::WindowView& top) {
      std::string text = top.Text();
      std::ranges::replace(text, '\n', ' ');
      for (const auto& [one, other] : board_->bench().wires()) {
        EXPECT_THAT(text, HasSubstr(one + " to " + other));
      }
      ExpectAllTextsFit(top);
    });
  }
};

TEST_F(ShortedChannels, ShowsEveryWireInPlace) {
  int height = 0;
  const Get measure =
      Check([&](const ui::WindowView& top) { height = top.Item(IdOf(top, "Switches")).bounds.y; });
  std::vector<Get> steps = {measure};
  for (const std::vector<Get>& more :
       {Wire("Ch 0 +", "Ch 0 -"),
        {ShowsEveryWire()},
        Wire("ch 0 +", "CH 0 GND "),
        {ShowsEveryWire(), Shows("In place: Ch 0 + to Ch 0 -, Ch 0 + to Ch 0 Gnd.\n")}}) {
    steps.insert(steps.end(), more.begin(), more.end());
  }
  steps.push_back([&](const ui::WindowView&) -> Step {
    for (int channel = 1; channel < 16; ++channel) {
      for (const char* terminal : {"-", "Gnd"}) {
        EXPECT_TRUE(board_->bench().Connect(sim::ChannelPin(channel, "+"),
                                            sim::ChannelPin(channel, terminal)));
      }
    }
    return Wait{};
  });
  steps.insert(steps.end(), {ShowsEveryWire(), Check([&](const ui::WindowView& top) {
                               EXPECT_GT(top.Item(IdOf(top, "Switches")).bounds.y, height);
                             }),
                             ClickOn("Unplug all"), Shows("No wires are in place.\n"),
                             Check([&](const ui::WindowView& top) {
                               EXPECT_EQ(top.Item(IdOf(top, "Switches")).bounds.y, height);
                             })});
  Do(steps);
}

// The older USB devices' pages call an input by its label, "CH0 IN", and so may the person.
class LabelledInputs : public BenchTest {
 protected:
  LabelledInputs() : BenchTest("USB-117") {}
};

TEST_F(LabelledInputs, TakeTheirPagesLabelsForThePins) {
  Do({Check([](const ui::WindowView& top) {
        EXPECT_THAT(top.Item(After(top, "Pin names to type:")).items,
                    testing::IsSupersetOf({"CAL", "CH0", "CH7", "GND"}));
      }),
      TypeIn("Wires", 1, "CH0 IN"), TypeIn("Wires", 2, "CAL"), ClickOn("Connect"),
      TypeIn("Wires", 1, "ch1 in"), TypeIn("Wires", 2, "GND"), ClickOn("Connect"),
      Shows("In place: CAL to CH0, CH1 to GND.\n"), TypeIn("Wires", 1, "CH8 IN"),
      ClickOn("Connect"), Shows("No pin \"CH8 IN\" on this board")});
}

// Until the run has ended, the close box and Escape leave the bench open, and it says why: here no
// window of a run offers a Cancel.
TEST_F(BenchTest, SaysWhyItStaysOpenWhileTheRunGoesOn) {
  const Get stays = Shows(
      "The bench stays open while the run goes on. Its dialog offers no Cancel now: once the "
      "run has ended, close the bench.\n");
  Do({[](const ui::WindowView&) -> Step { return Close{}; }, stays, ClickOn("Unplug all"),
      Shows("The source and all wires are off."),
      [](const ui::WindowView&) -> Step { return ui::action::Press{ui::Key::kEscape}; }, stays});
}

// A run's dialog that says this and offers these buttons.
ui::WindowView RunDialog(const std::string& text, std::initializer_list<int> buttons,
                         bool working) {
  ui::WindowView dialog;
  dialog.working = working;
  const auto control = [](ui::Kind kind, int id, const std::string& text) {
    ui::ControlView control;
    control.kind = kind;
    control.id = id;
    control.text = text;
    control.visible = control.enabled = true;
    return control;
  };
  dialog.controls.push_back(control(ui::Kind::kText, ui::kNoId, text));
  for (const int button : buttons) {
    dialog.controls.push_back(
        control(ui::Kind::kButton, button, button == ui::kOk ? "OK" : "Cancel"));
  }
  return dialog;
}

// What the bench said of the run's dialog goes once the dialog offers something else, and stays
// while it offers the same; what the bench says of its own doings stays.
TEST_F(BenchTest, ForgetsWhatItSaidOfTheRunsDialogOnceThatChanges) {
  const std::string cancel =
      "The bench stays open while the run goes on: cancel the run in its own dialog.";
  const auto run = [&](const ui::WindowView& dialog) {
    return Check([&, dialog](const ui::WindowView&) { run_ = dialog; });
  };
  const Get close = [](const ui::WindowView&) -> Step { return Close{}; };
  const Get tick = [](const ui::WindowView&) -> Step { return Wait{}; };
  const auto lacks = [](const std::string& text) {
    return Check([text](const ui::WindowView& top) {
      EXPECT_THAT(Read(top.Text()), testing::Not(HasSubstr(text)));
    });
  };
  const ui::WindowView complete = RunDialog("Calibration Complete...", {ui::kOk}, false);
  Do({run(RunDialog("Calibrating 10 Volt Range....", {ui::kOk, ui::kCancel}, true)), close,
      Shows(cancel), run(RunDialog("Calibrating 5 Volt Range....", {ui::kCancel}, true)), tick,
      Shows(cancel), run(complete), tick, lacks(cancel), lacks("The bench stays open"), close,
      Shows("press OK there"), ClickOn("Unplug all"), run(RunDialog("", {}, true)), tick,
      Shows("The source and all wires are off.")});
}

// Beside a run, the bench tells a person what the run's dialog offers, as it stands when the
// person asks: to cancel the run there where it offers a Cancel, what the answers do where it asks
// a question, and while the run is at work to let it go on, by OK where a prompt waits for that.
// Where the run stands idle, before it or once it has ended, it says what the buttons do, whatever
// the bar shows.
TEST(BenchBesideARun, SaysWhatTheRunsDialogOffers) {
  const std::string cancel = "cancel the run in its own dialog.";
  const std::string wait =
      "Its dialog offers no Cancel now: once the run has ended, close the bench.";
  const std::string ok =
      "The bench stays open until the run's dialog closes: press OK there. Once the run has "
      "ended, close the bench, which shows the result.";
  const std::string calibrate =
      "The bench stays open until the run's dialog closes. Calibrate there starts the "
      "calibration, and OK closes the dialog. Once the run has ended, close the bench, which "
      "shows the result.";
  const std::string go_on =
      "The bench stays open while the run goes on: press OK in its dialog to go on.";
  const std::string quit =
      "The bench stays open while the run goes on. Its dialog asks whether to quit: Yes there "
      "cancels the run, and No goes on with it.";
  const std::string voltage =
      "The bench stays open while the run goes on. Its dialog asks whether to calibrate the "
      "voltage channels: Yes there goes on with them, and No ends the run.";
  using Sees = std::function<bool(const ui::WindowView&)>;
  const auto says = [](std::string text) -> Sees {
    return [text](const ui::WindowView& top) { return top.Text().find(text) != std::string::npos; };
  };
  // Before the first run: the device's own dialog opens with a blank status line.
  const Sees blank = [](const ui::WindowView& top) {
    const ui::ControlView& status = top.Item(DeviceRunDialog::kStatusLine);
    return status.visible && status.text.empty() &&
           top.Item(DeviceRunDialog::kCalibrateButton).enabled;
  };
  // Presses Cancel while the run calibrates, and answers No when asked whether to quit.
  const sim::Meddler ask_to_quit =
      [asked = false,
       answered = false](const ui::WindowView& top) mutable -> std::optional<ui::Action> {
    const auto offered = [&](int id) { return top.Item(id).visible && top.Item(id).enabled; };
    if (!asked && offered(ui::kCancel) && top.Text().find("Calibrating") != std::string::npos) {
      asked = true;
      return ui::action::Click{ui::kCancel};
    }
    if (asked && !answered && offered(ui::kNo)) {
      answered = true;
      return ui::action::Click{ui::kNo};
    }
    return std::nullopt;
  };
  // The temperature channels fail, so that the dialog offers the voltage channels.
  const auto failing_temperature = [](sim::Board& board) {
    dynamic_cast<sim::SelfCalBoard&>(board).status_script[dq::kItemTempCal] = {0x80};
  };
  const struct {
    const char* model;
    sim::Section section;
    Sees while_it;
    const std::string& bench_says;
    sim::Meddler meddler = {};
    std::function<void(sim::Board&)> rig = {};
    sim::Routine routine = {};  // The procedure's own where there is none.
  } cases[] = {
      {"UlvaskA", sim::Section::kInput, says("1. Apply -4.9878 volts to pin 37."), cancel},
      // A prompt amid the run: OK there goes on with it.
      {"OskelF", sim::Section::kInput, says("Switch Ch 0 gain back to 10."), go_on},
      {"GlumarB", sim::Section::kInput, says("Calibrating 10 Volt Range...."), cancel},
      {"WilvetA-253", sim::Section::kInput, says("Loading ....."), wait},
      {"WilvetA-253", sim::Section::kInput, says("Calibrating channel corrections"), cancel},
      {"WilvetRX", sim::Section::kTemperatureVoltage,
       says("Voltage channels calibration in progress"), cancel},
      {"HobrinU", sim::Section::kTemperature, says("Calibration in progress..."), wait},
      {"Rulvat", sim::Section::kTemperature, says("Calibration in progress..."), wait},
      {"Yostel", sim::Section::kTemperature, says("Calibration in progress..."), wait},
      {"ZunketC-272", sim::Section::kInput, says("Calibrating +/- 5 Volt range"), wait},
      {"halden-PCI", sim::Section::kInput, says("Calibration in progress..."), wait},
      {"ZunketC-274", sim::Section::kInput, blank, calibrate},
      {"ZunketC-274", sim::Section::kInput, says("Calibration done."), calibrate},
      {"LudremA", sim::Section::kInput, says("Calibration Complete..."), ok},
      {"LudremA", sim::Section::kInput, says("Do you wish to quit?"), quit, ask_to_quit},
      {"HobrinU-187",
       sim::Section::kTemperature,
       says("Do you wish to calibrate voltage"),
       voltage,
       {},
       failing_temperature},
      // Nothing wired: the run ends on a failure with its bar short of the end.
      {"USB-117",
       sim::Section::kInput,
       says("Min bipolar gain code reached."),
       ok,
       {},
       {},
       sim::AcceptEverything},
  };
  for (const auto& [model, section, while_it, bench_says, meddler, rig, routine] : cases) {
    const host::Procedure& procedure = test::ProcedureOf(model, section);
    const auto board = procedure.make_board(1);
    if (rig) rig(*board);
    // As the person last saw the run's window while it showed so, at a turn; where the run takes
    // no turns meanwhile, as it was shown.
    std::optional<std::string> said;
    const sim::Meddler asking = [&](const ui::WindowView& top) -> std::optional<ui::Action> {
      if (while_it(top)) said = host::WhyItStaysOpen(top);
      return meddler ? meddler(top) : std::nullopt;
    };
    const host::Session session = host::RunSession(
        *board, procedure.call, routine ? routine : procedure.technician, {.meddler = asking});
    const auto& entries = session.transcript.entries;
    const auto shown = std::ranges::find_if(
        entries | std::views::reverse, [&](const auto& entry) { return while_it(entry.window); });
    if (!said && shown != entries.rend()) said = host::WhyItStaysOpen(shown->window);
    ASSERT_TRUE(said.has_value()) << model << " never shows what the case looks for";
    EXPECT_THAT(*said, HasSubstr(bench_says)) << model;
  }
}

}  // namespace
