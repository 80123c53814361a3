/*
 * Runs calibrations on boards made for the purpose and checks what the user is told at the end.
 * The tests enter at three depths: the whole command through host::RunCommand, with its text and
 * status captured; one host::Calibrate on a board that the test holds and can inspect afterwards;
 * and host::CalibrateInFull, for procedures that calibrate the input first. Scripts click in the
 * dialogs as the user would, while meddlers look at windows during the run and may answer with an
 * action or alter the board. Verdicts are checked apart from outcomes, since a run that completes
 * can still leave a wrong board.
 */
#include "host/command_line.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <ranges>
#include <sstream>

#include "platform/system/text.h"
#include "tests/support/runs.h"

namespace {

using testing::HasSubstr;
using Arguments = std::vector<std::string>;

struct Result {
  int status;
  std::string output;
  std::string errors;
};

// Calls the command inside the test's own process and keeps its two streams apart, so that a test
// can demand text on one and silence on the other.
Result Tovcal(const Arguments& arguments) {
  std::ostringstream output;
  std::ostringstream errors;
  const int status = host::RunCommand(arguments, output, errors);
  return {status, output.str(), errors.str()};
}

// The options go last, so a lone "--seed" ends the argument list and has no value to take, which
// one of the wrong uses below relies on.
Result CalibrateUlvaskA(const Arguments& options) {
  Arguments arguments = {"calibrate", "UlvaskA", "input", "--unattended"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return Tovcal(arguments);
}

TEST(CommandLine, AnswersWrongUseWithOneLineAndStatus2) {
  // The commands run while this array is built, so all of them have finished before the first
  // check. 4294967296 is 2^32, one more than 32 unsigned bits hold. "/" is a directory, not a file
  // to read, and nothing can be made beneath /dev/null because it is no directory.
  const std::pair<Result, const char*> cases[] = {
      {Tovcal({}), "expected"},
      {Tovcal({"list", "all"}), "expected"},
      {Tovcal({"calibrate", "UlvaskA"}), "a MODEL and a SECTION"},
      {Tovcal({"calibrate", "UlvaskZ", "input"}), "unknown model 'UlvaskZ'"},
      {Tovcal({"calibrate", "UlvaskA", "output"}), "no section 'output'"},
      {CalibrateUlvaskA({"--fast"}), "unknown option"},
      {CalibrateUlvaskA({"--seed"}), "needs a value"},
      {CalibrateUlvaskA({"--seed", "-1"}), "whole number"},
      {CalibrateUlvaskA({"--seed", "7x"}), "whole number"},
      {CalibrateUlvaskA({"--seed", "4294967296"}), "whole number"},
      {CalibrateUlvaskA({"--adc-file", "/no/such/file"}), "cannot read"},
      {CalibrateUlvaskA({"--vref-file", "/"}), "cannot read"},
      {CalibrateUlvaskA({"--trace", "/no/such/file"}), "cannot write"},
      {CalibrateUlvaskA({"--screenshots", "/dev/null/pictures"}), "cannot make"},
  };
  for (const auto& [result, complaint] : cases) {
    EXPECT_EQ(result.status, 2) << complaint;
    EXPECT_THAT(result.errors, HasSubstr(complaint));
    // Exactly one newline means that the complaint is a single, finished line with no usage text
    // after it.
    EXPECT_EQ(std::ranges::count(result.errors, '\n'), 1) << complaint;
    EXPECT_EQ(result.output, "") << complaint;
  }
}

TEST(CommandLine, ListsOneRowForEachProcedure) {
  const Result list = Tovcal({"list"});
  EXPECT_EQ(list.status, 0);
  // One newline for each procedure leaves no room for a heading or a closing line. std::ssize is
  // signed, as the count is.
  EXPECT_EQ(std::ranges::count(list.output, '\n'), std::ssize(host::Procedures()));
  EXPECT_THAT(list.output, testing::ContainsRegex("UlvaskA +input +trim"));
}

TEST(CommandLine, TellsWhatTheDialogsSayAndEndsWithTheVerdict) {
  const Result run = CalibrateUlvaskA({"--seed", "5"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.output, HasSubstr("Apply -4.9878 volts to pin 37."));
  // The pattern runs up to the closing newline and the end of the text, so nothing may follow the
  // verdict.
  EXPECT_THAT(run.output, testing::ContainsRegex("\nUlvaskA input: PASS, worst error [0-9.]+ -> "
                                                 "[0-9.]+ counts, [0-9.]+ s of board time\n$"));
  // The same seed must repeat the entire text, the board time included, so that time cannot come
  // from a real clock. Another seed must change the text, which shows that the option has an
  // effect.
  EXPECT_EQ(CalibrateUlvaskA({"--seed", "5"}).output, run.output);
  EXPECT_NE(CalibrateUlvaskA({"--seed", "6"}).output, run.output);
}

TEST(CommandLine, SavesAPictureOfEveryPage) {
  const test::TemporaryFile unique;
  // Borrows the temporary file's unique path and adds a suffix, so that the folder has a name of
  // its own and needs its own removal below. The checks before that are EXPECT, so a missing
  // picture does not skip the removal.
  const std::filesystem::path folder = unique.path() + ".pictures";
  CalibrateUlvaskA({"--screenshots", folder});
  EXPECT_TRUE(std::filesystem::exists(folder / "001-136.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "002-136.png"));
  std::filesystem::remove_all(folder);
}

TEST(Verdict, AStatedSuccessIsNoPassWhileTheBoardIsWrong) {
  // A separate object, so that replacing its technician stays within this test.
  host::Procedure careless = test::ProcedureOf("UlvaskA");
  careless.technician = sim::AcceptEverything;
  const host::Report report = host::Calibrate(careless, *careless.make_board(1));
  EXPECT_EQ(report.outcome, host::Outcome::kCompleted);
  EXPECT_EQ(report.verdict, host::Verdict::kFail);
}

TEST(Verdict, ARightBoardIsNoPassAfterACancel) {
  const host::Procedure& procedure = test::ProcedureOf("UlvaskA");
  const auto board = procedure.make_board(1);
  // Puts the board right first, and stops the test if that fails: the cancelled run below starts
  // on this same board, so its verdict cannot be blamed on a wrong one.
  ASSERT_EQ(host::Calibrate(procedure, *board).verdict, host::Verdict::kPass);
  const auto cancel = [](sim::Technician& user) { user.Click(ui::kCancel); };
  EXPECT_EQ(host::Calibrate(procedure, *board, {.script = cancel}).verdict,
            host::Verdict::kCancelled);
}

// The result line of a full run keeps its form; one of a run on some channels lists them as a
// person says them, and sets the time apart from the list.
TEST(Summary, NamesTheChannelsChosenApartFromTheTime) {
  const host::Procedure& procedure = test::ProcedureOf("USB-117");
  // Bit n of the mask stands for channel n: 0b10111 has bits 0, 1, 2 and 4 set, hence "channels 0,
  // 1, 2 and 4". No mask at all means a full run, whose line names no channels.
  const struct {
    std::optional<unsigned> chosen;
    const char* line;
  } cases[] = {
      {std::nullopt, ", 94.3 s of board time"},
      {0b1, " on channel 0, in 94.3 s of board time"},
      {0b1001, " on channels 0 and 3, in 94.3 s of board time"},
      {0b10111, " on channels 0, 1, 2 and 4, in 94.3 s of board time"},
  };
  for (const auto& [chosen, ending] : cases) {
    // Filled in by hand, with no run behind it, so the figures are fixed: 14.2 must print as
    // 14.20, with two decimals, and the seconds with one.
    host::Report report;
    report.verdict = host::Verdict::kPass;
    report.error_before = 14.2;
    report.error_after = 0.31;
    report.board_seconds = 94.3;
    report.chosen_channels = chosen;
    EXPECT_EQ(host::Summary(procedure, report),
              std::string("USB-117 input: PASS, worst error 14.20 -> 0.31 counts") + ending);
  }
}

// A person who chooses some channels gets a verdict on those: the others, left as they were, do
// not fail the run, but a chosen one that ends wrong does, and so does another that the run
// changed.
TEST(Verdict, RestsOnTheChannelsChosen) {
  const host::Procedure& procedure = test::ProcedureOf("USB-117");
  // Returns the ids of the visible check boxes in the window's own order, or an empty list where
  // it shows none, which is how the script below knows that it must go on waiting.
  const auto boxes = [](const ui::WindowView& top) {
    std::vector<int> ids;
    for (const ui::ControlView& control : top.controls) {
      if (control.kind == ui::Kind::kCheckBox && control.visible) ids.push_back(control.id);
    }
    return ids;
  };
  // Waits for the window with the check boxes, then clicks all but the first. The ids are
  // collected once, before any click. That this leaves channel 0 alone chosen is confirmed below
  // by a mask of 1.
  const sim::Routine only_channel_0 = [&](sim::Technician& user) {
    user.WaitUntil([&](const ui::WindowView& top) { return !boxes(top).empty(); });
    for (const int box : boxes(user.Look()) | std::views::drop(1)) user.Click(box);
  };
  const auto full = procedure.make_board(1);
  const host::Report all = host::Calibrate(procedure, *full);
  EXPECT_EQ(all.verdict, host::Verdict::kPass);
  EXPECT_EQ(all.chosen_channels, std::nullopt);
  EXPECT_THAT(host::Summary(procedure, all), testing::HasSubstr(" counts, "));

  const auto board = procedure.make_board(1);
  const host::Report some = host::Calibrate(procedure, *board, {.script = only_channel_0});
  EXPECT_EQ(some.chosen_channels, 1u);
  EXPECT_EQ(some.verdict, host::Verdict::kPass);
  // Measures the whole section, unlike the verdict: with a limit of 2.24 counts, the board must
  // still be more than 11.2 counts out although the run passed.
  EXPECT_GT(board->WorstError(sim::Section::kInput), 5 * some.limit);  // The others, left wrong.
  EXPECT_GT(some.error_before, 5 * some.limit);
  EXPECT_THAT(host::Summary(procedure, some), testing::ContainsRegex(" counts on channel 0, in "));
  EXPECT_EQ(host::Details(procedure, some), "The limit is 2.24 counts.");

  const auto misled = procedure.make_board(1);
  // The run needs a board that ends wrong on the chosen channel itself, so the test stops if the
  // references cannot be misstated.
  ASSERT_TRUE(misled->MisstateReferences(1.01));
  const host::Report wrong = host::Calibrate(procedure, *misled, {.script = only_channel_0});
  EXPECT_EQ(wrong.outcome, host::Outcome::kCompleted);
  EXPECT_EQ(wrong.verdict, host::Verdict::kFail);
  EXPECT_GT(wrong.error_after, wrong.limit);

  // As if the run had written channel 3's offsets over, once it had stored.
  const auto spoilt = procedure.make_board(1);
  // Lets the damage happen once only. Flipping the same bit a second time, should the window be
  // seen again, would put the bytes back as they were.
  bool spoiling = true;
  // Acts on the board and not on the dialogs: it returns no action whatever it sees, so the script
  // alone does the clicking.
  const sim::Meddler spoil = [&](const ui::WindowView& top) -> std::optional<ui::Action> {
    if (spoiling && top.Text().find("Calibration Complete") != std::string::npos) {
      spoiling = false;
      // Works on a copy of the memory and writes the whole back. The XOR changes a byte whatever
      // it holds, 0x12 to 0x52 for instance, so channel 3's records are sure to differ.
      std::vector<std::uint8_t> memory = spoilt->Stored();
      for (const sim::StoredRecord& record : spoilt->StoredRecords(sim::Section::kInput)) {
        if (record.channel == 3)
          for (const unsigned at : record.bytes) memory.at(at) ^= 0x40;
      }
      spoilt->Restore(memory);
    }
    return std::nullopt;
  };
  const host::Report changed =
      host::Calibrate(procedure, *spoilt, {.script = only_channel_0, .meddler = spoil});
  // Proves that the completion text was seen and the bytes were changed; without that, the failed
  // verdict would say nothing about unchosen channels.
  EXPECT_FALSE(spoiling);
  EXPECT_EQ(changed.verdict, host::Verdict::kFail);
  EXPECT_THAT(host::Details(procedure, changed),
              testing::HasSubstr("A channel not chosen changed."));
}

// The procedures that calibrate the input first, in a run of its own.
std::vector<const host::Procedure*> TwoPhaseProcedures() {
  std::vector<const host::Procedure*> procedures = test::AllProcedures();
  std::erase_if(procedures,
                [](const host::Procedure* procedure) { return !procedure->after_input; });
  return procedures;
}

class TwoPhaseRun : public testing::TestWithParam<const host::Procedure*> {};

// Wherever it stops, the last line names the procedure that was asked for, not the phase, and
// still tells the board's error in that procedure's section.
TEST_P(TwoPhaseRun, EndsWithTheVerdictOfTheProcedureAskedFor) {
  const host::Procedure& procedure = *GetParam();
  // Covers four runs, a cancel and a quit in each of the two phases, every one on a new board.
  for (const bool in_input : {true, false}) {
    for (const auto how : {test::Interruption::kCancel, test::Interruption::kQuit}) {
      SCOPED_TRACE(in_input ? "in the input's run" : "in the procedure's own run");
      const auto board = procedure.make_board(3);
      bool happened = false;
      // Turned true by the callback handed to CalibrateInFull, and so tells the meddler which
      // phase is under way.
      bool own_run = false;
      const sim::Meddler interrupt = test::Interrupt(how, /*step=*/1, happened);
      const auto meddler = [&, interrupt](const ui::WindowView& window) {
        // Passes windows on only in the phase to be interrupted: while own_run is false if that is
        // the input's, once it is true if it is the procedure's own. The step is thus counted
        // within that phase.
        return own_run == !in_input ? interrupt(window) : std::nullopt;
      };
      std::ostringstream narration;
      const host::Report report =
          host::CalibrateInFull(procedure, *board, {.narration = &narration, .meddler = meddler},
                                [&] { own_run = true; });
      ASSERT_TRUE(happened);
      EXPECT_EQ(own_run, !in_input);
      // Read after the run and expected as both figures of the last line, before and after, so an
      // interrupted run must report no change in this section.
      const double error = board->WorstError(procedure.section);
      EXPECT_THAT(narration.str(), HasSubstr(procedure.model + " input: "));
      EXPECT_THAT(narration.str(),
                  testing::EndsWith(sys::Format("\n%s: CANCELLED, worst error %.2f -> %.2f counts, "
                                                "%.1f s of board time\n",
                                                procedure.Name().c_str(), error, error,
                                                report.board_seconds)));
    }
  }
}

// Makes one test for each two-phase procedure, so a procedure that gains an input phase is covered
// without a change here.
INSTANTIATE_TEST_SUITE_P(EveryOne, TwoPhaseRun, testing::ValuesIn(TwoPhaseProcedures()),
                         test::ProcedureName);

}  // namespace
