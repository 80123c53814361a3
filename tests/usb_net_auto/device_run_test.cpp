/*
 * Plays the dialogs in which a device calibrates itself against simulated boards, and checks both
 * what the technician sees and what the device is asked. A test makes a board, may script its
 * status words or refusals, and runs a session on it. The transcript of the session then yields
 * titles, status texts and bar positions, while the board's list of requests shows in order what
 * was asked, in entries such as 242=1. Scripts and refusals belong to one board, so table rows
 * that use them make a board each.
 */
#include <gmock/gmock.h>

#include <map>
#include <string>

#include "sim/self_cal/models.h"
#include "sim/technician/device_run.h"
#include "tests/support/plain_board.h"
#include "tests/support/runs.h"
#include "usb_net_auto/methods.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum sim::Section;
using Requests = std::vector<std::string>;

constexpr int kBar = 1000;
constexpr int kCalibrate = 1136;
constexpr int kCancelCalibration = 1137;
constexpr int kStatus = 1138;
constexpr int kTemperatureBox = 1144;
constexpr int kVoltageBox = 1145;

const host::LibraryCall kHobrinU = host::Call<dqHobrinDasCalMethod>(kTemperature);
const host::LibraryCall kWilvetRX = host::Call<dqHobrinDasCalMethod>(kTemperatureVoltage);

// Plays a session with StartDeviceRun as the technician and checks that it ended and that no text
// was clipped. These are EXPECT checks, so the session is returned even if they fail.
host::Session StartRun(sim::Board& board, const host::LibraryCall& call) {
  const host::Session session = host::RunSession(board, call, sim::StartDeviceRun);
  EXPECT_FALSE(session.endless);
  EXPECT_THAT(session.transcript.Clipped(), IsEmpty());
  return session;
}

// The result refers into the transcript, which must not be empty and must outlive it. A caller
// with a temporary transcript has to use the result in the same expression or copy it.
const ui::WindowView& Last(const host::Transcript& transcript) {
  return transcript.entries.back().window;
}

auto Says(const std::string& status) {
  return [status](const ui::WindowView& window) { return window.Item(kStatus).text == status; };
}

// The WilvetRX dialog hides its Calibrate button during a run, so seeing it again means that the
// run is over, whether done or canceled.
bool IsIdle(const ui::WindowView& window) { return window.Item(kCalibrate).visible; }

// The same serial number shows as decimal 48001 or hexadecimal bb81, depending on the family. An
// ending such as -272 is left out of the title, and Yostel and halden-PCI show an id or a slot
// instead.
TEST(DeviceRun, TitlesNameTheDevice) {
  const struct {
    const char* model;
    sim::Section section;
    const char* title;
  } cases[] = {
      {"HobrinU", kTemperature, "Board Calibration: HobrinU (serial# 48001)"},
      {"Rulvat", kTemperature, "Board Calibration: Rulvat (serial# 48001)"},
      {"Yostel", kTemperature, "Board Calibration: Yostel (02:00:00:C2:00:01)"},
      {"ZunketC-272", kInput, "Board Calibration: ZunketC (serial# bb81)"},
      {"WilvetB-vox-209", kOutput, "Board Calibration: WilvetB (serial# bb81)"},
      {"halden-PCI", kInput, "Field Calibration: halden-PCI (slot# 3)"},
      {"halden-USB", kInput, "Field Calibration: halden-USB (serial# 48001)"},
  };
  for (const auto& [model, section, title] : cases) {
    const host::Procedure& procedure = test::ProcedureOf(model, section);
    EXPECT_EQ(Last(host::Calibrate(procedure, *procedure.make_board(1)).transcript).title, title);
  }

  const std::string id(64, 'x');
  const host::Session session =
      StartRun(*sim::MakeYostel(1, id), host::Call<voxYostelCalMethod>(kTemperature));
  EXPECT_EQ(Last(session.transcript).title, "Board Calibration: Yostel (" + id + ")");
}

// AcceptEverything deals with whatever window opens, so an empty transcript means that none of
// these calls opened one.
TEST(DeviceRun, PartsThatAFamilyLacksShowNothing) {
  const host::Transcript transcript = host::RunSession(
                                          *sim::MakeYostel(1),
                                          [](const dqComponentNode& node) {
                                            dqHobrinDasCalMethod(&node).Calibrate(4);
                                            voxRulvatDasCalMethod(&node).Calibrate(3);
                                            voxYostelCalMethod(&node).Calibrate(1);
                                            haldenCalMethod(&node).Calibrate(1);
                                            haldenCalMethod(&node).CalibratePCI(2);
                                            haldenCalMethod(&node).CalibrateUSB(0);
                                          },
                                          sim::AcceptEverything)
                                          .transcript;
  EXPECT_THAT(transcript.entries, IsEmpty());
}

TEST(TemperatureDialog, StartsAndClosesByItselfUnlessDialogsAreShown) {
  const auto board = sim::MakeHobrinU(1);
  const host::Transcript unseen = StartRun(*board, kHobrinU).transcript;
  EXPECT_FALSE(unseen.entries.front().window.Item(kCalibrate).enabled);
  EXPECT_EQ(unseen.entries.back().result, 0);
  EXPECT_THAT(board->requests, ElementsAre("242=0"));

  board->node().ShowCalibrationDialogs(true);
  const host::Transcript shown = test::Drive(*board, kHobrinU, [&](sim::Technician& user) {
    user.Wait(20);
    // Still the one request of the first session: with dialogs shown, waiting alone starts
    // nothing.
    EXPECT_EQ(board->requests.size(), 1);
    user.Click(kCalibrate);
    EXPECT_EQ(user.Look().Item(kStatus).text, "Calibration Done.");
    EXPECT_EQ(user.Look().Item(kBar).position, 100);
    // Set between the clicks, so only the second run is refused. Its bar starts anew and stops at
    // 10 instead of keeping the 100 of the first run.
    board->refusals["242=0"] = 5;
    user.Click(kCalibrate);
    EXPECT_EQ(user.Look().Item(kStatus).text, "Calibration Failed.");
    EXPECT_EQ(user.Look().Item(kBar).position, 10);
  });
  // The click returns when the run is over, so the window as it was meanwhile is looked up in the
  // transcript.
  const auto running = std::ranges::find_if(shown.entries, Says("Calibration in progress..."),
                                            &host::Transcript::Entry::window);
  ASSERT_NE(running, shown.entries.end());
  EXPECT_FALSE(running->window.enabled);
  EXPECT_TRUE(running->window.wait_cursor);
}

// The HobrinU call asks this kind of board for two phases, 242=1 and 267=1, but the Yostel call
// makes its single request 242=0 here too.
TEST(TemperatureDialog, YostelTakesOneCallWhateverTheBoardType) {
  const auto board = sim::MakeTwoPhaseHobrinU(187, 1);
  StartRun(*board, host::Call<voxYostelCalMethod>(kTemperature));
  EXPECT_THAT(board->requests, ElementsAre("242=0"));
}

// A status of 0 ends a phase well. Small numbers move the bar, with 0x40 left out, so 0x47 counts
// as 7. The voltage phase starts from 11 on HobrinU and from 20 on WilvetRX, which makes that 18
// or 27. The families differ on 0x85: HobrinU keeps polling and leaves the bar at 3, while
// WilvetRX takes it as a failure. In the first row the voltage phase fails on its first word, so
// the bar stays at the 5 of the temperature phase.
TEST(Phases, StatusWordsEndThemAsEachDeviceMeans) {
  constexpr char kTemperatureFailed[] = "Temperature channels calibration Failed.";
  constexpr char kVoltageFailed[] = "Voltage channels calibration Failed.";
  constexpr char kDone[] = "Voltage channels calibration Done.";
  const struct {
    bool wilvet;
    std::deque<int> temperature;
    std::deque<int> voltage;
    const char* status;
    int position;
  } cases[] = {
      {false, {5, 0x45, 0}, {0x80}, kVoltageFailed, 5},
      {false, {3, -1}, {0}, kTemperatureFailed, 3},
      {false, {3, 0x85, 0}, {0x85, 0}, kDone, 3},
      {false, {0}, {0x47, 0}, kDone, 11 + 7},
      {true, {3, 0x85, 0}, {0}, kTemperatureFailed, 3},
      {true, {0}, {0x47, 0x90}, kVoltageFailed, 20 + 7},
      {true, {0}, {0}, kDone, 50},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(&row - cases);
    const auto board = row.wilvet ? sim::MakeWilvetRX(1) : sim::MakeTwoPhaseHobrinU(187, 1);
    board->status_script = {{242, row.temperature}, {267, row.voltage}};
    // Copied, because the transcript is gone after this statement.
    const ui::WindowView last =
        Last(StartRun(*board, row.wilvet ? kWilvetRX : kHobrinU).transcript);
    EXPECT_EQ(last.Item(kStatus).text, row.status);
    EXPECT_EQ(last.Item(kBar).position, row.position);
    // A finished WilvetRX run fills its bar, whereas HobrinU leaves it at the last step reported,
    // such as 18 of 53.
    EXPECT_EQ(last.Item(kBar).maximum, row.wilvet ? 50 : 53);
  }
}

TEST(Phases, RefusedStartIsAFailure) {
  const struct {
    bool wilvet;
    const char* refused;
    const char* status;
  } cases[] = {
      {false, "242=1", "Calibration Failed."},
      {false, "267=1", "Voltage channels calibration Failed."},
      {true, "242=1", "Temperature channels calibration Failed."},
      {true, "267=1", "Voltage channels calibration Failed."},
  };
  for (const auto& [wilvet, refused, status] : cases) {
    const auto board = wilvet ? sim::MakeWilvetRX(1) : sim::MakeTwoPhaseHobrinU(188, 1);
    board->refusals[refused] = 5;
    const host::Session session = StartRun(*board, wilvet ? kWilvetRX : kHobrinU);
    EXPECT_EQ(Last(session.transcript).Item(kStatus).text, status);
    // Nothing may be requested after the refusal, so a failed temperature start does not lead on
    // to the voltage phase here.
    EXPECT_EQ(board->requests.back(), refused);
  }
}

// A status that could not be read is no status of a finished phase.
TEST(Phases, OneWhoseStatusCannotBeReadHasFailed) {
  const struct {
    int failing_call;
    const char* status;
  } cases[] = {
      {2, "Temperature channels calibration Failed."},
      {4, "Voltage channels calibration Failed."},
  };
  for (const auto& [failing_call, status] : cases) {
    const auto board = sim::MakeTwoPhaseHobrinU(187, 1);
    // With 0 as the only status, a phase takes two calls, its start and one poll. Call 2 is
    // therefore the temperature poll and call 4 the voltage poll.
    board->status_script = {{242, {0}}, {267, {0}}};
    board->FailCall(failing_call);
    const host::Session session = host::RunSession(*board, kHobrinU, [](sim::Technician& user) {
      user.WaitUntil([](const ui::WindowView& window) { return window.Item(ui::kNo).visible; });
      user.Click(ui::kNo);
    });
    EXPECT_TRUE(session.transcript.Said(status));
    EXPECT_EQ(test::ProcedureOf("HobrinU-187", kTemperature).outcome(session.transcript),
              host::Outcome::kFailed);
  }
}

TEST(Phases, OneThatNeverEndsFailsAfterHalfAnHour) {
  const struct {
    bool wilvet;
    int item;
    int word;
    const char* status;
  } cases[] = {
      {false, 242, 0x85, "Temperature channels calibration Failed."},
      {false, 267, 0x41, "Voltage channels calibration Failed."},
      {true, 267, 0x41, "Voltage channels calibration Failed."},
  };
  for (const auto& [wilvet, item, word, status] : cases) {
    const auto board = wilvet ? sim::MakeWilvetRX(1) : sim::MakeTwoPhaseHobrinU(187, 1);
    // Lets the temperature phase end at once, unless the next line replaces its script. A script
    // of one word is answered again and again, so that phase never ends by itself. There is no row
    // with 0x85 for WilvetRX, which would fail on it at once instead of waiting.
    board->status_script = {{242, {0}}};
    board->status_script[item] = {word};
    const host::Session session = StartRun(*board, wilvet ? kWilvetRX : kHobrinU);
    EXPECT_EQ(Last(session.transcript).Item(kStatus).text, status);
    EXPECT_NEAR(session.board_seconds, 1800, 2);
  }
}

TEST(TemperatureDialog, OffersTheVoltageChannelsAfterAFailure) {
  const auto board = sim::MakeTwoPhaseHobrinU(187, 1);
  board->status_script[242] = {0x80};
  const host::Session session = host::RunSession(*board, kHobrinU, [](sim::Technician& user) {
    user.WaitUntil([](const ui::WindowView& window) { return window.Item(ui::kYes).visible; });
    user.Click(ui::kYes);
  });
  EXPECT_THAT(session.transcript.Messages(),
              ElementsAre("    Temperature channels calibration Failed.       \n\n"
                          "    Do you wish to calibrate voltage channels?"));
  // The voltage phase does run after Yes, yet the earlier temperature failure still decides the
  // outcome.
  EXPECT_THAT(board->requests, ElementsAre("242=1", "267=1"));
  EXPECT_EQ(test::ProcedureOf("HobrinU-187", kTemperature).outcome(session.transcript),
            host::Outcome::kFailed);
}

TEST(WilvetRXDialog, RunsOnlyThePhasesChosen) {
  const auto board = sim::MakeWilvetRX(1);
  test::Drive(*board, kWilvetRX, [](sim::Technician& user) {
    // Both boxes start ticked, so these two clicks clear them, and with no phase chosen a run
    // cannot be started.
    user.Click(kTemperatureBox);
    user.Click(kVoltageBox);
    EXPECT_FALSE(user.Look().Item(kCalibrate).enabled);
    user.Click(kVoltageBox);
    user.Click(kCalibrate);
    EXPECT_EQ(user.Look().Item(kBar).position, 0);
    user.WaitUntil(IsIdle);
    // The maximum covers the chosen phases only: of the full 50, temperature takes 20 and voltage
    // 30.
    EXPECT_EQ(user.Look().Item(kBar).maximum, 30);
    EXPECT_EQ(user.Look().Item(kBar).position, 30);
  });
  EXPECT_THAT(board->requests, ElementsAre("267=1"));
}

TEST(WilvetRXDialog, CannotBeLeftDuringARunExceptByCancelling) {
  const auto board = sim::MakeWilvetRX(1);
  const host::Transcript transcript = test::Drive(*board, kWilvetRX, [](sim::Technician& user) {
    user.Click(kCalibrate);
    // None of these four actions has an effect during the run. Had the click on the voltage box
    // counted, the second run below would not request 267=1 again.
    user.Do(ui::action::Press{ui::Key::kEscape});
    user.Do(ui::action::Close{});
    user.Click(ui::kOk);
    user.Click(kVoltageBox);
    user.Click(kCancelCalibration);
    EXPECT_EQ(user.Look().title, "WilvetRX");
    user.Click(ui::kNo);
    user.WaitUntil(Says("Voltage channels calibration in progress..."));
    user.Click(kCancelCalibration);
    user.Click(ui::kYes);
    user.WaitUntil(IsIdle);
    EXPECT_EQ(user.Look().Item(kStatus).text, "Calibration canceled.");
    user.Click(kCalibrate);
    user.WaitUntil(IsIdle);
    EXPECT_EQ(user.Look().Item(kStatus).text, "Voltage channels calibration Done.");
    user.Do(ui::action::Close{});
  });
  EXPECT_THAT(board->requests, ElementsAre("242=1", "267=1", "267=255", "242=1", "267=1"));
  EXPECT_EQ(transcript.entries.back().result, ui::kCancel);
}

// The open question holds up the run, and the time spent on it must not count as a time-out: the
// temperature phase is still reported as done. Yes then sends 267=255 although the voltage phase
// was never started.
TEST(WilvetRXDialog, CancelThatComesTooLateForTheFirstPhaseStillStopsTheSecond) {
  const auto board = sim::MakeWilvetRX(1);
  const host::Transcript transcript = test::Drive(*board, kWilvetRX, [](sim::Technician& user) {
    user.Click(kCalibrate);
    user.Click(kCancelCalibration);
    user.Wait(20'000);  // The device finishes meanwhile, and half an hour passes.
    user.Click(ui::kYes);
    user.WaitUntil(IsIdle);
  });
  EXPECT_TRUE(transcript.Said("Temperature channels calibration Done."));
  EXPECT_EQ(Last(transcript).Item(kStatus).text, "Calibration canceled.");
  EXPECT_THAT(board->requests, ElementsAre("242=1", "267=255"));
}

// A failed input step ahead of the outputs does not stop them, but ends the run as a failure.
TEST(ZunketCDialog, StopsAtTheFirstFailureAndNamesIt) {
  // The bar gains 10 before each request, so a refusal of the third input step leaves it at 30.
  // Getting through all steps adds the last 10, which makes 50 for four steps and 40 for three.
  const Requests input = {"267=1", "267=0", "267=14", "267=4"};
  const Requests output = {"267=1", "299=0", "299[1]=0"};
  // Added only where the input step failed and the outputs went through. If an output fails too,
  // its text comes first and the input failure follows as "failed as well". Errors 1008 and 1013
  // are shown by the name of the step, 1009, 1010 and 1012 by the library's own message.
  const std::string against_input = "\nThe outputs were calibrated against the input as it was.";
  const struct {
    sim::Section section;
    std::map<std::string, int> refused;
    std::string status;
    int position;
    Requests requests;
  } cases[] = {
      {kInput, {}, "Calibration done.", 50, input},
      {kInput, {{"267=14", 1010}}, dqErrResult(1010).ErrMsg(), 30, {"267=1", "267=0", "267=14"}},
      {kInput, {{"267=1", 1009}}, dqErrResult(1009).ErrMsg(), 10, {"267=1"}},
      {kInput, {{"267=4", 1012}}, dqErrResult(1012).ErrMsg(), 40, input},
      {kInput, {{"267=4", 1013}}, "Calibrating +/- 1 Volt range failed.", 40, input},
      {kOutput, {}, "Calibration done.", 40, output},
      {kOutput, {{"299[1]=0", 1008}}, "Calibrating D/A channel 1 failed.", 30, output},
      {kOutput, {{"267=1", 1010}}, dqErrResult(1010).ErrMsg() + against_input, 40, output},
      {kOutput,
       {{"267=1", 1008}},
       "Calibrating A/D +/- 10 Volt range failed." + against_input,
       40,
       output},
      {kOutput,
       {{"267=1", 1010}, {"299=0", 1008}},
       "Calibrating D/A channel 0 failed.\nCalibrating A/D +/- 10 Volt range failed as well.",
       20,
       {"267=1", "299=0"}},
      {kOutput,
       {{"267=1", 1010}, {"299=0", 1010}},
       std::string(dqErrResult(1010).ErrMsg()) +
           "\nCalibrating A/D +/- 10 Volt range failed as well.",
       20,
       {"267=1", "299=0"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(&row - cases);
    // 0x112 is 274, the number in the model name below, so the board fits its procedure.
    const auto board = sim::MakeZunketC(0x112, 1);
    board->refusals = row.refused;
    const host::Procedure& procedure = test::ProcedureOf("ZunketC-274", row.section);
    const host::Report report = host::Calibrate(procedure, *board);
    const ui::WindowView& last = Last(report.transcript);
    EXPECT_EQ(last.Item(kStatus).text, row.status);
    EXPECT_EQ(last.Item(kBar).position, row.position);
    EXPECT_EQ(last.Item(kBar).maximum, row.section == kInput ? 50 : 40);
    EXPECT_EQ(board->requests, row.requests);
    EXPECT_THAT(report.transcript.Clipped(), IsEmpty());
    // Any refusal must rule out success in both the dialog's words and the verdict, even where the
    // outputs went through and the bar is full.
    EXPECT_EQ(test::StatedSuccess(procedure, report), row.refused.empty());
    EXPECT_EQ(report.verdict == host::Verdict::kPass, row.refused.empty());
  }
}

TEST(HaldenDialog, FailsOnABoardThatCannotCalibrateItself) {
  const auto call = [](const dqComponentNode& node) { haldenCalMethod(&node).CalibrateUSB(1); };
  test::PlainBoard board;
  // Checked before and after FitAI, since the dialog must state a failure in both cases.
  EXPECT_EQ(Last(StartRun(board, call).transcript).Item(kStatus).text, "Calibration Failed.");
  board.FitAI(16, 8);
  EXPECT_EQ(Last(StartRun(board, call).transcript).Item(kStatus).text, "Calibration Failed.");
}

}  // namespace
