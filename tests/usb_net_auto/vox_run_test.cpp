/*
 * Runs whole calibrations through the dialog, in a simulated host session, and checks what the
 * user reads, what the board stores and what code is handed back. Calibrate builds a method on the
 * board's node, runs it and returns the transcript with the result; other tests run a named
 * procedure through host::Calibrate instead. A run reads the stored time, then the references,
 * stores corrections as its steps pass and writes a new time at the end of an input calibration.
 * Most faults are armed by call number, so these tests depend on that order.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "device_interface/converters.h"
#include "sim/self_cal/models.h"
#include "sim/usb/vox_zunket.h"
#include "tests/support/runs.h"
#include "usb_net_auto/common/cal_time.h"
#include "usb_net_auto/common/step_results.h"
#include "usb_net_auto/methods.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Items of the calibration dialog, by which the transcript's windows are searched: the state of
// the run, the step or the reason for a failure, and the time of calibration.
constexpr int kStatus = 1032;
constexpr int kStep = 1033;
constexpr int kTime = 1141;
// What CalTimeText gives for a record that holds no time.
constexpr char kNoTime[] = "Not available.";

struct MethodRun : host::Session {
  // Reads the last window of the session, so the transcript must have at least one entry.
  const std::string& Text(int id) const { return transcript.entries.back().window.Item(id).text; }

  // Stays -1 if the session never gets as far as the method.
  std::int32_t result = -1;
};

// Runs one calibration, where 1 asks for the inputs and 0 or 7 for the outputs. The result is
// copied inside the callback because the method lives no longer than that. Each run also checks
// that the two ways of asking for the error agree and that no text was too long for its window.
template <class Method = voxUsbCalMethod>
MethodRun Calibrate(sim::Board& board, int which, const sim::Meddler& meddler = {}) {
  std::int32_t result = -1;
  const auto call = [&](const dqComponentNode& node) {
    Method method(&node);
    EXPECT_EQ(method.Result(), 0);
    method.Calibrate(which);
    result = method.Result();
    EXPECT_EQ(method.CalError(), static_cast<unsigned>(result));
  };
  const host::Session session =
      host::RunSession(board, call, sim::AcceptEverything, {.meddler = meddler});
  EXPECT_THAT(session.transcript.Clipped(), testing::IsEmpty());
  return {session, result};
}

// Takes the bytes straight from the board's memory, not from the dialog. The address must leave
// room for a whole record.
std::string StoredTime(const sim::Board& board, int address) {
  CalTimeRecord record;
  std::copy_n(board.Stored().begin() + address, record.size(), record.begin());
  return CalTimeText(record);
}

// An input object that counts the calls made to it by a run. Neither override calls the base
// class, so the input modes are not applied here.
struct CountingInput : voAIUSB {
  using voAIUSB::voAIUSB;
  void ApplyInputModes(int /*low*/, int /*high*/) override { ++applied; }
  void CalibrationDone() override { ++done; }

  int applied = 0;
  int done = 0;
};

TEST(VoxRun, OnlyAWholeRunWithATimeThatHoldsTellsTheDeviceLibrary) {
  using Board = sim::VoxZunketA<voUSBBoard>;
  Board board(1);
  const CountingInput& input = board.FitAI<CountingInput>(16, 2);
  for (const auto how : {test::Interruption::kCancel, test::Interruption::kQuit}) {
    bool happened = false;
    // The record of channel 1 on the last range: 0xB0 + (3 * 16 + 1) * 4 = 0x174. A run broken off
    // has stored the first record but has not come to this one.
    const std::uint16_t last_record = board.memory.Word(0x174);
    const MethodRun run = Calibrate<voUsbCalMethod>(board, 1, test::Interrupt(how, 6, happened));
    EXPECT_TRUE(happened);
    // Breaking off is not a failure, so the result is 0 although the calibration is incomplete.
    EXPECT_EQ(run.result, 0);
    EXPECT_NE(board.memory.Word(0xB0), 0x8000);
    EXPECT_EQ(board.memory.Word(0x174), last_record);
  }
  board.scan_faults.refused_channel = 1;
  EXPECT_EQ(Calibrate<voUsbCalMethod>(board, 1).result, 54);
  EXPECT_EQ(StoredTime(board, Board::kCalTimeAddress), kNoTime);
  EXPECT_EQ(input.done, 0);

  board.scan_faults = {};
  // The corrections are stored, but the six bytes at the time's address do not keep what is
  // written. The run must notice this, fail with 11 and not call CalibrationDone.
  board.memory.loses = {{Board::kCalTimeAddress, 6}};  // A time that does not hold.
  const MethodRun lost = Calibrate<voUsbCalMethod>(board, 1);
  EXPECT_EQ(lost.result, 11);
  EXPECT_EQ(lost.Text(kStep), "Error in writing to EEPROM memory.");
  EXPECT_EQ(StoredTime(board, Board::kCalTimeAddress), kNoTime);
  EXPECT_EQ(input.done, 0);

  board.memory.loses.reset();
  const MethodRun run = Calibrate<voUsbCalMethod>(board, 1);
  EXPECT_EQ(run.result, 0);
  EXPECT_TRUE(run.transcript.Said("Calibrating channel 1 corrections for \n+/- 2 Volts input"));
  EXPECT_EQ(
      run.Text(kStatus),
      "Calibration Complete...\n\nAll programs will now automatically apply this calibration.");
  EXPECT_THAT(run.Text(kTime), HasSubstr("2021"));
  // The dialog shows the very time that was stored.
  EXPECT_EQ(StoredTime(board, Board::kCalTimeAddress), run.Text(kTime));
  // Two runs broken off, one refused, one with a lost time and one whole.
  EXPECT_EQ(input.applied, 5);  // Once a run.
  EXPECT_EQ(input.done, 1);
}

// A ZunketA holds its nine references within 0.1 V of +/-5, 2.5, 1.25, 0.625 and 0 V. One that is
// misread or misstated further off would set the targets of its ranges wrong: the run fails at
// once, says why, and stores nothing.
template <class Generation>
void ExpectImplausibleReferencesRefused(const char* model) {
  SCOPED_TRACE(model);
  constexpr int kReferences = 0x80;
  constexpr int kMinusFive = kReferences + 5 * 4;  // As the device stores them.
  constexpr int kPlusFive = kReferences;
  using Board = sim::VoxZunketA<Generation>;
  // Moves a stored voltage from whatever value the board began with.
  const auto shift = [](int address, float volts) {
    return
        [=](Board& board) { board.memory.PutFloat(address, board.memory.Float(address) + volts); };
  };
  // ASSERT_TRUE leaves just the lambda, so a board that cannot be misstated still goes on to the
  // checks below.
  const auto misstate = [](double ratio) {
    return [=](Board& board) { ASSERT_TRUE(board.MisstateReferences(ratio)); };
  };
  // Flips one bit of the stored float; the shift binds more tightly than the exclusive or. In 5 V,
  // 1.25 * 4, bit 19 is worth 4 / 16 = 0.25 V and is clear, so flipping it gives 5.25 V. In -5 V,
  // bit 29 raises the exponent by 64, which multiplies the value by 2 to the 64th.
  const auto flip = [](int address, int bit) {
    return [=](Board& board) {
      const auto bits = std::bit_cast<std::uint32_t>(board.memory.Float(address));
      board.memory.PutFloat(address, std::bit_cast<float>(bits ^ std::uint32_t{1} << bit));
    };
  };
  const struct {
    const char* what;
    std::function<void(Board&)> fault;
  } cases[] = {
      {"+5 V read 0.25 V high", shift(kPlusFive, 0.25F)},
      {"-5 V read 0.5 V low", shift(kMinusFive, -0.5F)},
      {"all 5 % high", misstate(1.05)},
      {"all 10 % low", misstate(0.9)},
      {"-5 V with a flipped exponent bit", flip(kMinusFive, 29)},
      {"+5 V with a flipped mantissa bit, 0.25 V high", flip(kPlusFive, 19)},
  };
  for (const auto& [what, fault] : cases) {
    SCOPED_TRACE(what);
    Board board(1);
    fault(board);
    // Copied after the fault, so that what is compared at the end is the work of the run alone.
    const std::vector<std::uint8_t> before = board.Stored();
    const host::Procedure& procedure = test::ProcedureOf(model);
    const host::Report report = host::Calibrate(procedure, board);
    EXPECT_FALSE(test::StatedSuccess(procedure, report));
    EXPECT_EQ(report.transcript.entries.back().window.Item(kStep).text,
              "The device's stored reference voltages are implausible. Nothing was stored.");
    EXPECT_THAT(report.transcript.Clipped(), testing::IsEmpty());
    EXPECT_EQ(board.Stored(), before);
  }
}

TEST(VoxRun, ZunketARefusesStoredReferencesThatNoSoundDeviceHolds) {
  ExpectImplausibleReferencesRefused<voxUSBBoard>("ZunketA-vox");
  ExpectImplausibleReferencesRefused<voUSBBoard>("ZunketA-vo");
}

// A device call that fails a run is said as the device's failure, not taken for readings that did
// not converge. A spread of the calls of each run fails once.
TEST(VoxRun, SaysTheDevicesFailureWhereACallFailsTheRun) {
  for (const char* model : {"ZunketA-vox", "ZunketB-vo-153"}) {
    SCOPED_TRACE(model);
    const host::Procedure& procedure = test::ProcedureOf(model);
    const auto sound = test::ReadyBoard(procedure);
    // Making the board ready may already have made calls, so the run's own calls are counted from
    // here.
    const int first = sound->calls();
    ASSERT_EQ(host::Calibrate(procedure, *sound).verdict, host::Verdict::kPass);
    const int calls = sound->calls() - first;
    int said = 0;
    // The step is a whole-number division, so a run must make at least 150 calls: with fewer the
    // step would be 0 and the loop would not end.
    for (int n = 1; n <= calls; n += calls / 150) {
      SCOPED_TRACE(n);
      const auto board = test::ReadyBoard(procedure);
      board->FailCall(n);
      const host::Report report = host::Calibrate(procedure, *board);
      // Not every failed call fails the run; the last one, which puts the output back, does not.
      if (report.verdict == host::Verdict::kPass) continue;
      const std::string reason = report.transcript.entries.back().window.Item(kStep).text;
      EXPECT_THAT(reason, testing::AnyOf("The board does not respond.",
                                         "Error in writing to EEPROM memory."));
      said += reason == "The board does not respond.";
    }
    // Without a lower bound the loop could pass with runs that succeeded or that blamed the memory
    // alone.
    EXPECT_GE(said, 20);
  }
}

// A device whose scans never finish gives no reading to converge: the run says what happened, and
// stores nothing.
TEST(VoxRun, SaysWhereAScanDidNotComplete) {
  for (const char* model : {"ZunketA-vox", "ZunketB-vo-153"}) {
    SCOPED_TRACE(model);
    const host::Procedure& procedure = test::ProcedureOf(model);
    const auto board = test::ReadyBoard(procedure);
    ASSERT_TRUE(board->Inject(sim::Fault::kStuckBusy));
    // Copied once the fault is in, and compared after the run to show that a scan without an end
    // leaves no correction behind.
    const std::vector<std::uint8_t> stored = board->Stored();
    const host::Report report = host::Calibrate(procedure, *board);
    EXPECT_EQ(report.outcome, host::Outcome::kFailed);
    EXPECT_EQ(report.transcript.entries.back().window.Item(kStep).text, kScanIncompleteText);
    EXPECT_THAT(report.transcript.Clipped(), testing::IsEmpty());
    EXPECT_EQ(board->Stored(), stored);
  }
}

// The last call of a run gives the calibration output selector 0 again. Where the run switched it
// to its references, it may still be on one of them; a run that never switched it changed nothing.
TEST(VoxRun, SaysWhereTheCalibrationOutputMayStillBeOnAReference) {
  // Runs a sound board to learn how many calls a run makes, then repeats the run on a fresh board
  // with the last of them failing. This relies on both runs making the same calls. The verdict is
  // still a pass, since the corrections are stored by then.
  const auto fail_last_call = [](const char* model) {
    const host::Procedure& procedure = test::ProcedureOf(model);
    const auto sound = test::ReadyBoard(procedure);
    const int first = sound->calls();
    host::Calibrate(procedure, *sound);
    const auto board = test::ReadyBoard(procedure);
    board->FailCall(sound->calls() - first);
    const host::Report report = host::Calibrate(procedure, *board);
    EXPECT_EQ(report.verdict, host::Verdict::kPass) << model;
    EXPECT_THAT(report.transcript.Clipped(), testing::IsEmpty());
    return report.transcript.Messages();
  };
  const std::string may_stay =
      "The board does not respond.\n\nThe calibration output could not be put back: it may still "
      "be "
      "switched to a reference.";
  EXPECT_THAT(fail_last_call("ZunketA-vox"), ElementsAre(may_stay));
  EXPECT_THAT(fail_last_call("ZunketB-vo-189"), ElementsAre(may_stay));
  // This model does not switch the output to a reference, so a failed last call leaves nothing to
  // warn of.
  EXPECT_THAT(fail_last_call("WilvetB-vox-208"), testing::IsEmpty());
}

// The run reads the stored time, and then the references. Where those cannot be read, nothing is
// measured from them, nor stored.
template <class Method, class Board>
void ExpectUnreadReferencesFailTheRun(Board&& board) {
  // Counted from FailCall: the first call reads the stored time, the second the references.
  constexpr int kReferenceRead = 2;
  const auto stored = board.Stored();
  board.FailCall(kReferenceRead);
  const MethodRun run = Calibrate<Method>(board, 1);
  EXPECT_EQ(run.result, 12);
  EXPECT_EQ(run.Text(kStatus), "Calibration Incomplete...");
  EXPECT_EQ(run.Text(kStep), "Error in reading from EEPROM memory.");
  EXPECT_EQ(board.scans(), 0);
  EXPECT_EQ(board.Stored(), stored);
}

TEST(VoxRun, ReferencesThatCannotBeReadFailTheRunAndStoreNothing) {
  ExpectUnreadReferencesFailTheRun<voxUsbCalMethod>(sim::VoxZunketA<voxUSBBoard>(1));
  ExpectUnreadReferencesFailTheRun<voUsbCalMethod>(sim::VoxZunketB<voUSBBoard>(189, 1));
}

TEST(VoxRun, WilvetIsAskedForEachRangeAndEachOutput) {
  const auto board = sim::MakeVoxWilvetB(209, 1);
  EXPECT_TRUE(Calibrate(*board, 7).transcript.Said(
      "Calibrating channel 1 corrections for \n+/- 10 Volts output range...."));
  EXPECT_THAT(board->requests, ElementsAre("AO(0)", "AO(1)"));
  // Calibrating the outputs leaves the record of the input calibration's time empty.
  EXPECT_EQ(StoredTime(*board, 0xFE0), kNoTime);

  board->requests.clear();
  // A range refused with 1010 is passed over: the run goes on to the other ranges and still stores
  // its time. The codes in the next test end the run instead.
  board->refusals["AI(-1)"] = 1010;
  EXPECT_TRUE(Calibrate(*board, 1).transcript.Said(
      "Calibrating channel corrections for \nThermocouple input range...."));
  EXPECT_THAT(board->requests, ElementsAre("AI(-1)", "AI(15)", "AI(1)", "AI(0)", "AI(2)", "AI(3)",
                                           "AI(5)", "AI(17)", "AI(18)", "AI(19)", "AI(83)"));
  EXPECT_NE(StoredTime(*board, 0xFE0), kNoTime);
}

TEST(VoxRun, FailureIsShownByItsLowByteAndHandedToTheHost) {
  // The text is chosen by the low byte: 0x105 is shown as 5, and 0x300, whose low byte is 0, gets
  // the general text that 10 has too. The method's result keeps the whole code.
  const std::pair<int, const char*> cases[] = {
      {1, "Input readings failed to converge."},
      {0x105, "Min bipolar gain code reached."},
      {10, "Cal did not converge!"},
      {11, "Error in writing to EEPROM memory."},
      {12, "Error in reading from EEPROM memory."},
      {0x300, "Cal did not converge!"},
  };
  for (const auto& [code, reason] : cases) {
    const auto board = sim::MakeVoxWilvetB(208, 1);
    board->refusals["AI(0)"] = code;
    const MethodRun run = Calibrate(*board, 1);
    EXPECT_EQ(run.result, code);
    EXPECT_EQ(run.Text(kStatus), "Calibration Incomplete...");
    EXPECT_EQ(run.Text(kStep), reason);
    // The refused range is the last one asked for, so the run stops there.
    EXPECT_EQ(board->requests.back(), "AI(0)");
    EXPECT_EQ(StoredTime(*board, 0xFE0), kNoTime);
  }
}

TEST(VoxRun, CancelCodeEndsTheDialogWithoutAFailure) {
  const auto board = sim::MakeVoxWilvetB(208, 1);
  // The low byte 0xFF stands for a cancel, whatever the high byte holds. The result is then 0, but
  // no time is stored.
  board->refusals["AI(0)"] = 0x2FF;
  const MethodRun run = Calibrate(*board, 1);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.transcript.entries.back().result, ui::kCancel);
  EXPECT_EQ(board->requests.back(), "AI(0)");
  EXPECT_EQ(StoredTime(*board, 0xFE0), kNoTime);
}

TEST(VoxRun, ShownDialogPausesAfterEachStepAndWaitsForOk) {
  const auto board = sim::MakeVoxWilvetB(209, 1);
  Calibrate(*board, 0);  // The first engine also times the delay loop.
  const MethodRun unseen = Calibrate(*board, 0);
  EXPECT_EQ(unseen.transcript.entries.back().result, 0);
  board->node().ShowCalibrationDialogs(true);
  const MethodRun shown = Calibrate(*board, 0);
  EXPECT_EQ(shown.transcript.entries.back().result, ui::kOk);
  // Two pauses of 1.5 s and one of 0.25 s: the shown run takes 3.25 s longer than the unseen one.
  EXPECT_NEAR(shown.board_seconds - unseen.board_seconds, 0.25 + 2 * 1.5, 0.01);
}

TEST(VoxRun, BoardWithNothingToRunIsNotSupported) {
  // Expects code 41 and a dialog that says the run is incomplete, so an unsupported board is still
  // reported in a window.
  const auto expect_unsupported = [](const char* what, const MethodRun& run) {
    EXPECT_EQ(run.result, 41) << what;
    EXPECT_EQ(run.Text(kStatus), "Calibration Incomplete...") << what;
  };
  expect_unsupported("no output engine", Calibrate<voUsbCalMethod>(*sim::MakeWilvetA(253, 1), 0));
  expect_unsupported("no outputs", Calibrate<voUsbCalMethod>(*sim::MakeZunketC(0x111, 1), 0));
  expect_unsupported("vo only", Calibrate(*sim::MakeVoxWilvetB(253, 1), 1));
  expect_unsupported("other generation", Calibrate(*sim::MakeVoWilvetB(208, 1), 1));
  expect_unsupported("no input", Calibrate<voUsbCalMethod>(*sim::MakeZunketC(212, 1), 1));
  expect_unsupported("no output object", Calibrate<voUsbCalMethod>(*sim::MakeVoWilvetB(254, 1), 0));

  const auto wilvet = sim::MakeWilvetA(254, 1);
  // Now there is an output object with two channels, but not of the class that the method
  // calibrates, so having outputs is not enough.
  wilvet->node().Board()->FitAO(16, 2);
  expect_unsupported("other output class", Calibrate<voUsbCalMethod>(*wilvet, 0));

  sim::VoxZunketA<voxUSBBoard> board(1);
  // The right class of input, but with no channels. The run must not count its lack of steps as
  // success, nor store a time.
  board.FitAI<voxAIUSBHS>(16, 0);
  const auto stored = board.Stored();
  expect_unsupported("no channels", Calibrate(board, 1));
  EXPECT_EQ(board.Stored(), stored);
}

}  // namespace
