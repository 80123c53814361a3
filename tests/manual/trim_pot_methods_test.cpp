// How the trim-pot methods refuse, fail and clean up.

#include <gmock/gmock.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/page_manager.h"
#include "tests/manual/trim_pot_support.h"
#include "tests/support/plain_board.h"
#include "tests/support/runs.h"

namespace {

using namespace dq;
using namespace sim;
using enum Section;
using test::OpenTab;
using test::ReachSheet;
using test::TrimJob;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Write = TrimPotBoard::Write;

constexpr char kUnknownRange[] = "Unknown voltage range (VoltRangeMinMax())";
// Also begins the longer messages about an output or a gain switch that could not be put back.
constexpr char kReadError[] = "The board does not respond.";
constexpr auto kSheet = ui::WindowView::Type::kSheet;

// Each row overwrites one setting of the board before the procedure starts. Other messages may
// appear as well, but the refusal has to come exactly once, with no sheet opened and no code
// written.
TEST(TrimPotMethods, RefuseASettingThatTheyCannotTrimWithoutASheetOrAWrite) {
  constexpr char kFiveVolts[] = "A/D board must be set for +/-5 volt range!";
  const struct {
    const char* model;
    Section section;
    Schematic schematic;
    int item;
    int value;
    const char* message;
    // Nonzero only for TessokK, where DAC2 alone gets the bad range: the method has to look at the
    // ranges of later outputs too, not just at that of the first.
    int device = 0;
  } cases[] = {
      {"UlvaskA", kInput, UlvaskA, kItemADRange, 108, kUnknownRange},
      {"FendrilA", kInput, FendrilA, kItemADRange, kRangeNotFixed, kUnknownRange},
      {"LemtraA", kInput, LemtraA, kItemADRange, kRangeUnipolarOnly, kUnknownRange},
      {"UlvaskB", kOutput, UlvaskB, kItemDACRange, 108, kUnknownRange},
      {"FendrilE", kOutput, FendrilE, kItemDACRange, -1, kUnknownRange},
      {"FendrilKw", kOutput, FendrilKw, kItemDACRange, 108, kUnknownRange},
      {"Tessokxx", kOutput, Tessokxx, kItemDACRange, 108, kUnknownRange},
      {"TessokR", kOutput, TessokR, kItemDACRange, 108, kUnknownRange},
      {"MorvekR", kOutput, MorvekR, kItemDACRange, 108, kUnknownRange},
      {"TessokK", kOutput, TessokK, kItemDACRange, 108, kUnknownRange, /*device=*/2},
      {"FendrilE", kOutput, FendrilE, kItemDACRange, -3, "D/A must be set for internal reference"},
      {"FendrilA", kOutput, FendrilA, kItemDAC0Reference, 0,
       "D/A must be set for Internal Reference"},
      {"BrunokE", kInput, BrunokE, kItemADRange, kRangeUnipolarOnly, kFiveVolts},
      {"OskelF", kInput, OskelF, kItemADRange, kRangeUnipolarOnly,
       "configured for BIPOLAR ranges!"},
      {"OskelG", kInput, OskelG, kItemADRange, kBip10Volts, kFiveVolts},
      {"Oskelxx", kInput, Oskelxx, kItemADRange, kUni10Volts, kFiveVolts},
      {"OskelH", kInput, OskelH, kItemADRange, kRangeBipolarOnly, "set for UNIPOLAR range!"},
      {"OskelH", kInput, OskelH, kItemADRange, kBip5Volts, "set for 0-10 volt range!"},
  };
  for (const auto& [model, section, schematic, item, value, message, device] : cases) {
    SCOPED_TRACE(model);
    TrimJob job(model, section, schematic);
    job.board.DefineItem(kBoardInfo, device, item, value);
    const host::Transcript transcript = job.Drive();
    EXPECT_THAT(transcript.Messages(), Contains(HasSubstr(message)).Times(1));
    EXPECT_FALSE(test::ShowedSheet(transcript));
    EXPECT_THAT(job.board.writes(), IsEmpty());
  }
}

TEST(TrimPotMethods, ShowNoSheetForAChosenRangeThatTheRangeTableLacks) {
  for (const char* name : {"UlvaskB", "UlvaskC", "FendrilB", "FendrilC", "FendrilE", "FendrilEq",
                           "FendrilG", "FendrilH", "FendrilKw", "FendrilL"}) {
    // All the procedures named run on a FendrilG model whose single input range is kBip2Volts.
    // That is the range left to choose, so the lookup fails after the choice and not at a fixed
    // setting.
    TrimPotModel model = FendrilG({});
    model.input_ranges = {kBip2Volts};
    TrimPotBoard board(model, 1);
    const host::Transcript transcript = test::Drive(board, test::ProcedureOf(name).call);
    EXPECT_THAT(transcript.Messages(), Contains(kUnknownRange).Times(1)) << name;
    EXPECT_FALSE(test::ShowedSheet(transcript)) << name;
  }
}

TEST(TrimPotMethods, ShowNoSheetForAnOutputWithoutPots) {
  for (const char* name : {"UlvaskB", "TessokR"}) {
    // Both procedures run against a Tessokxx model with channel 6, whichever model their names
    // belong to. The verdict is not looked at, only the absence of a sheet and of writes.
    TrimPotBoard eight_outputs(Tessokxx({.channel = 6}), 1);
    const host::Report report = host::Calibrate(test::ProcedureOf(name, kOutput), eight_outputs);
    EXPECT_FALSE(test::ShowedSheet(report.transcript)) << name;
    EXPECT_THAT(eight_outputs.writes(), IsEmpty()) << name;
  }
}

TEST(TrimPotMethods, EndWithoutASheetOrAWriteWhenAnyQuestionIsCancelled) {
  for (const host::Procedure& procedure : host::Procedures()) {
    // Finds the number of questions by trial: run n answers OK to the first n questions and
    // cancels the next. With two questions, runs 0 and 1 cancel one each, and run 2 cancels
    // nothing and ends the loop. Each run gets a fresh board, so no writes carry over.
    for (int question = 0;; ++question) {
      const auto board = procedure.make_board(1);
      const auto* trimmed = dynamic_cast<const TrimPotBoard*>(board.get());
      // Leaves the loop over questions, which skips a procedure whose board is not a trim-pot
      // board.
      if (trimmed == nullptr) break;
      bool cancelled = false;
      const auto transcript = test::Drive(*board, procedure.call, [&](Technician& user) {
        for (int asked = 0; !cancelled && !test::IsSheet(user.Look());) {
          // The short circuit of && raises asked only for windows that show a Cancel button. Plain
          // messages are passed with OK and not counted.
          cancelled = user.Look().Item(ui::kCancel).visible && asked++ == question;
          user.Click(cancelled ? ui::kCancel : ui::kOk);
          // A view without controls means that no window is left to answer.
          if (user.Look().controls.empty()) break;
        }
      });
      if (!cancelled) break;
      EXPECT_FALSE(test::ShowedSheet(transcript)) << procedure.Name();
      EXPECT_THAT(trimmed->writes(), IsEmpty()) << procedure.Name();
    }
  }
}

// OK and Cancel must give the same writes in the same order. TessokK rests all four outputs
// although only its first page was opened, while for TessokB the page and the rest together come
// to a single write.
TEST(TrimPotMethods, RestTheOutputsAfterOkAndAfterCancel) {
  const struct {
    const char* model;
    Schematic schematic;
    std::vector<Write> writes;  // Those of the first page, then the resting ones.
  } cases[] = {
      {"Tessokxx", Tessokxx, {{0, 0, 2048}, {0, 0, 2048}}},
      {"TessokHq", TessokHq, {{0, 0, 0}, {0, 0, 0}}},
      {"TessokK", TessokK, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
      {"TessokB", TessokB, {{0, 0, 4095}}},
  };
  for (const auto& [model, schematic, writes] : cases) {
    for (const int button : {ui::kOk, ui::kCancel}) {
      TrimJob job(model, kOutput, schematic);
      job.Drive([&](Technician& user) {
        ReachSheet(user);
        user.Wait(3);  // A page writes its code on entry only.
        user.Click(button);
      });
      EXPECT_EQ(job.board.writes(), writes) << model;
    }
  }
}

// After a failure on a page, or none, an output that cannot be rested is named.
TEST(TrimPotMethods, SayWhichOutputCouldNotBeRested) {
  const std::string stays = std::string(kReadError) +
                            "\n\nThe output of DAC2 could not be put back: it may still hold the "
                            "last code that a page wrote to it.";
  const struct {
    // The call that fails, counted from when the sheet is up. 0 picks the other branch, where the
    // page's own write on opening DAC0 Gain fails first.
    int call;
    int then;
    std::vector<std::string> messages;
  } cases[] = {
      {3, 0, {stays}},              // Rests 0 to 3, after Cancel.
      {0, 1, {kReadError, stays}},  // The page's own write, and then the rest of DAC2.
  };
  for (const auto& [call, then, messages] : cases) {
    SCOPED_TRACE(call);
    TrimJob job("TessokK", kOutput, TessokK);
    const auto transcript = job.Drive([&](Technician& user) {
      ReachSheet(user);
      if (call == 0) {
        // The 3 counts on from the first failure: call 1 is the page's write, then DAC0, DAC1 and
        // DAC2 are rested in turn, and the third of these fails.
        job.board.FailCall(1, 3);
        OpenTab(user, "DAC0 Gain");
      } else {
        job.board.FailCall(call);
        user.Click(ui::kCancel);
      }
    });
    EXPECT_EQ(transcript.Messages(), messages);
    // The routine clicks Cancel in one case only. In the other, the failed write closes the sheet
    // with the same result.
    EXPECT_EQ(transcript.Result(kSheet), ui::kCancel);
  }
}

TEST(TessokB, NeedsTheMinus5VoltReferenceForACurrentLoop) {
  // The model has its reference at 10, which does not go with the chosen 4 to 20mA. The refusal
  // must be the only message.
  TrimJob job("TessokB", kOutput, TessokB, {.choice = "4 to 20mA", .reference = 10});
  const host::Transcript transcript = job.Calibrate().transcript;
  EXPECT_THAT(transcript.Messages(),
              ElementsAre("Board must be set for -5V ref to use 4-20mA range"));
  EXPECT_FALSE(test::ShowedSheet(transcript));
}

TEST(ReadingPages, ShowAReadErrorOnceAndCloseTheSheet) {
  const struct {
    const char* model;
    Section section;
    const char* tab;
  } pages[] = {
      {"UlvaskB", kInput, "A/D Gain"},    {"FendrilH", kInput, "Gain 2"},
      {"FendrilV", kTemperature, "Gain"}, {"BrunokE", kInput, "Ch 5"},
      {"BrunokT", kInput, "A/D Offset"},  {"OskelF", kInput, "x2.5 Gain"},
      {"OskelG", kInput, "CJC Offset"},   {"OskelH", kInput, "IA Offset"},
  };
  for (const auto& [model, section, tab] : pages) {
    // The first and second readings, also those that a page takes as it is entered, and a later
    // one.
    for (const int call : {1, 2, 150, 250}) {
      SCOPED_TRACE(testing::Message() << model << ", call " << call);
      const host::Procedure& procedure = test::ProcedureOf(model, section);
      const auto board = procedure.make_board(1);
      const auto wait_on_page = [&](Technician& user) {
        ReachSheet(user);
        // Armed only once the sheet is up, so the calls made on the way there do not count and
        // call 1 is the first one after this line.
        board->FailCall(call);
        OpenTab(user, tab);
        // This loop has no exit of its own: it is over when the session ends, and a procedure that
        // never closed its sheet would show as endless. Whatever is not the sheet is a prompt or
        // the error message, and gets OK.
        for (;;) test::IsSheet(user.Look()) ? user.Wait() : user.Click(ui::kOk);
      };
      const host::Session session = host::RunSession(*board, procedure.call, wait_on_page);
      EXPECT_FALSE(session.endless);
      EXPECT_THAT(session.transcript.Messages(), Contains(kReadError).Times(1));
      // The routine never clicks Cancel, so this result comes from the sheet being closed by the
      // failure itself.
      EXPECT_EQ(session.transcript.Result(kSheet), ui::kCancel);
    }
  }
}

// Leaving a gain page takes readings, and call 50 falls among them. Whether the user goes to
// another tab or clicks OK, the failure has to turn the result into kCancel, or a page that was
// not fully measured would count as accepted.
TEST(FendrilH, AFailedMeasurementOnLeavingAGainPageCancelsEvenAfterOk) {
  for (const ui::Action& leave :
       {ui::Action(ui::action::SelectTab{2}), ui::Action(ui::action::Click{ui::kOk})}) {
    TrimJob job("FendrilH", kInput, FendrilH);
    const auto transcript = job.Drive([&](Technician& user) {
      OpenTab(user, "Gain 1");
      ReachSheet(user);
      job.board.FailCall(50);
      user.Do(leave);
    });
    EXPECT_THAT(transcript.Messages(),
                ElementsAre(HasSubstr("-5.0000"), HasSubstr("+5.0000"), kReadError));
    EXPECT_EQ(transcript.Result(kSheet), ui::kCancel);
  }
}

TEST(OskelH, SwitchesTheConfigurationBackOnceHoweverTheAmplifierPageEnds) {
  const Routine endings[] = {
      [](Technician& user) { user.Click(ui::kOk); },
      [](Technician& user) { user.Click(ui::kCancel); },
      [](Technician& user) { user.Do(ui::action::Quit{}); },
      [](Technician& user) {
        // Moving to another tab already switches everything back. The Cancel that follows must not
        // do it again, hence the Times(1) below.
        OpenTab(user, "Ch0 IExc");
        ReachSheet(user);
        user.Click(ui::kCancel);
      },
  };
  for (const Routine& end : endings) {
    TrimJob job("OskelH", kInput, OskelH, {.range = kUni10Volts});
    const auto configuration = [&] {
      // Channel 0 of the expansion board is channel 16 in the parent's numbering. The pair is (7,
      // 2) at rest, for a gain select of 7 and 3-wire, and (1, 1) while the page is up, for a gain
      // of 1 and 4-wire.
      return std::pair(job.Item(kExpansionInfo, 0, kItemGainSelect),
                       job.Item(kExpansionChannelInfo, 16, kItemChannelWiring));
    };
    const auto transcript = job.Drive([&](Technician& user) {
      OpenTab(user, "IA Offset");
      ReachSheet(user);
      EXPECT_EQ(configuration(), std::pair(1, 1));
      end(user);
    });
    EXPECT_EQ(configuration(), std::pair(7, 2));
    EXPECT_THAT(transcript.Messages(), Contains("Set S2 1-7 gain select back to 7.").Times(1));
    EXPECT_THAT(transcript.Messages(),
                Contains("Set channel configuration back to 3-wire.").Times(1));
  }
}

// A parent board that refuses one value of one setting of its expansion board.
struct RefusingParent : TrimPotBoard {
  // Item and value both have to match, so one case can block the way into the page's setting, such
  // as gain select 1, and another the way back, such as gain select 7.
  RefusingParent(int item, int value) : TrimPotBoard(OskelH({.range = kUni10Volts}), 2) {
    refused = {item, value};
  }
  const dqErrResult& SetConfig(int info_type, int device, int item, int value) override {
    if (std::pair(item, value) == refused) return Fail(kErrNotConfigurable);
    return TrimPotBoard::SetConfig(info_type, device, item, value);
  }
  std::pair<int, int> refused;
};

// A refused switch is not taken as made: the sheet ends without the prompt that would follow it,
// and without a prompt to switch it back. A setting that cannot be put back is named.
TEST(OskelH, TakesNoRefusedSettingAsMadeAndNamesOneThatStays) {
  // The library's own text for the error. It stands alone when a switch is refused on the way in,
  // and opens the message about a setting that stays.
  const std::string refused = [] {
    char text[kErrMsgSize] = {};
    dqGetErrMsg(kErrNotConfigurable, text);
    return std::string(text);
  }();
  constexpr char kGainOff[] = "Set S2 1-7 gain select to OFF (Gain=1).";
  constexpr char kFourWire[] = "Set channel 0 configuration switch to 4-wire.";
  constexpr char kGainBack[] = "Set S2 1-7 gain select back to 7.";
  constexpr char kWiringBack[] = "Set channel configuration back to 3-wire.";
  const std::string gain_stays =
      refused +
      "\n\nThe S2 1-7 gain select in the parent board's configuration could not be put back: it "
      "stays OFF (Gain=1), whatever the switch is set to.";
  const std::string wiring_stays =
      refused +
      "\n\nThe channel 0 wiring in the parent board's configuration could not be put back: it "
      "stays 4-wire, whatever the switch is set to.";
  // Gain select goes first and wiring second, on the way in and on the way back. On the way in a
  // refusal takes the place of its prompt: with wiring 1 refused, kGainOff has been shown and only
  // the gain is put back. On the way back the prompt comes first, and a refusal does not stop the
  // other setting: with gain select 7 refused, the wiring still returns to 2, which leaves (1, 2).
  const struct {
    int item;
    int value;
    std::vector<std::string> messages;
    std::pair<int, int> configuration;  // Gain select and wiring, as the sheet leaves them.
  } cases[] = {
      {kItemGainSelect, 1, {refused}, {7, 2}},
      {kItemChannelWiring, 1, {kGainOff, refused, kGainBack}, {7, 2}},
      {kItemGainSelect, 7, {kGainOff, kFourWire, kGainBack, gain_stays, kWiringBack}, {1, 2}},
      {kItemChannelWiring, 2, {kGainOff, kFourWire, kGainBack, kWiringBack, wiring_stays}, {7, 1}},
  };
  for (const auto& [item, value, messages, configuration] : cases) {
    SCOPED_TRACE(testing::Message() << item << " = " << value);
    RefusingParent board(item, value);
    const auto transcript =
        test::Drive(board, test::ProcedureOf("OskelH").call, [](Technician& user) {
          OpenTab(user, "IA Offset");
          while (!user.Look().controls.empty() && !test::IsSheet(user.Look())) user.Click(ui::kOk);
          // In the first two cases the refusal has already closed the sheet, and nothing is left
          // to cancel.
          if (test::IsSheet(user.Look())) user.Click(ui::kCancel);
        });
    EXPECT_EQ(transcript.Messages(), messages);
    EXPECT_EQ(transcript.Result(kSheet), ui::kCancel);
    int gain_select = 0;
    int wiring = 0;
    board.GetConfig(kExpansionInfo, 0, kItemGainSelect, &gain_select);
    board.GetConfig(kExpansionChannelInfo, 16, kItemChannelWiring, &wiring);
    EXPECT_EQ(std::pair(gain_select, wiring), configuration);
  }
}

// The x2.5 Gain page has channel 0's switch at 1, so a board that started at 10 gets a reminder
// after OK, while one that started at 1 has nothing to go back to. The lists are compared whole,
// so opening the tab must bring no message either.
TEST(OskelF, RemindsOfChannel0sGainUnlessCancelledOrAlready1) {
  const struct {
    int gain;
    int button;
    std::vector<std::string> messages;
  } cases[] = {
      {10, ui::kOk, {"Switch Ch 0 gain back to 10."}}, {10, ui::kCancel, {}}, {1, ui::kOk, {}}};
  for (const auto& [gain, button, messages] : cases) {
    TrimJob job("OskelF", kInput, OskelF, {.first_channel_gain = gain});
    const auto transcript = job.Drive([&](Technician& user) {
      OpenTab(user, "x2.5 Gain");
      user.Click(button);
    });
    EXPECT_EQ(transcript.Messages(), messages);
  }
}

// Where channel 0's gain cannot be read, the user cannot be reminded of it, and is told so.
TEST(OskelF, SaysThatTheGainSwitchStaysWhereTheGainCannotBeRead) {
  struct : TrimPotBoard {
    using TrimPotBoard::TrimPotBoard;
    const dqErrResult& GetConfig(int info_type, int device, int item, int* value) override {
      // Goes by the item alone, so the gain of any channel is refused while the flag is set.
      if (refuse && item == kItemChannelGain) return Fail(kErrNotResponding);
      return TrimPotBoard::GetConfig(info_type, device, item, value);
    }
    bool refuse = false;
  } board(OskelF({.first_channel_gain = 10}), 2);
  const auto transcript =
      test::Drive(board, test::ProcedureOf("OskelF").call, [&](Technician& user) {
        OpenTab(user, "x2.5 Gain");
        // Set after the tab is open, so the sheet comes up as usual and the reading fails only as
        // OK closes it.
        board.refuse = true;
        user.Click(ui::kOk);
      });
  EXPECT_THAT(transcript.Messages(),
              ElementsAre(std::string(kReadError) +
                          "\n\nChannel 0's gain could not be put back: its switch stays at a gain "
                          "of 1 until it is set back by hand."));
  // OK was clicked, yet the failed reading makes the sheet end as cancelled.
  EXPECT_EQ(transcript.Result(kSheet), ui::kCancel);
}

TEST(ColdJunctionPage, OpensInFahrenheitAndChangesToCelsius) {
  TrimJob job("Oskelxx", kInput, Oskelxx);
  // The temperatures below are checked closely, so the board is trimmed first. Clear() then takes
  // away any connections left on the bench, and channel 0 is shorted to its ground.
  ASSERT_EQ(job.Calibrate().verdict, host::Verdict::kPass);
  job.board.bench().Clear();
  job.board.bench().Connect("Ch 0 +", "Ch 0 -");
  job.board.bench().Connect("Ch 0 -", "Ch 0 Gnd");
  job.Drive([](Technician& user) {
    user.Wait();
    // The 0.2 degrees Fahrenheit allowed here are about the 0.1 degrees Celsius allowed below, as
    // 0.1 * 1.8 = 0.18.
    EXPECT_NEAR(user.Look().Item(1058).value, Bench::kRoomCelsius * 1.8 + 32, 0.2);
    user.Click(1025);
    user.Wait();
    EXPECT_NEAR(user.Look().Item(1058).value, Bench::kRoomCelsius, 0.1);
  });
}

TEST(FendrilV, LightsOneLampForHighCalOrLow) {
  TrimJob job("FendrilV", kTemperature, FendrilV);
  ASSERT_EQ(job.Calibrate().verdict, host::Verdict::kPass);
  job.Drive([](Technician& user) {
    const auto lamps = [&] {
      std::string lit;
      // One character for each lamp, in the order high, cal, low, so a second lit lamp would show
      // up as another star.
      for (const int lamp : {1062, 1063, 1064}) lit += user.Look().Item(lamp).checked ? '*' : '-';
      return lit;
    };
    // Before the first wait no lamp is lit, not even the one for low.
    EXPECT_EQ(lamps(), "---");
    // 0.2 mV to either side of 0.1 V is already outside the band of the cal lamp.
    for (const auto& [volts, lit] : {std::pair{0.1002, "*--"}, {0.1, "-*-"}, {0.0998, "--*"}}) {
      user.bench().Apply(volts, Unit::kVolts, "37", "17");
      user.Wait();
      EXPECT_EQ(lamps(), lit) << volts;
    }
  });
}

TEST(ExpansionPage, ReadsTheChannelAsTheDeviceLibraryNumbersIt) {
  struct Parent : test::PlainBoard {
    const dqErrResult& AIn(int channel, int range, std::uint16_t* value) override {
      channel_read = channel;
      return PlainBoard::AIn(channel, range, value);
    }
    int channel_read = -1;
  };
  // The first four rows follow parent_inputs + 16 * mux_input + 5: 16 + 0 + 5 = 21, 16 + 16 + 5 =
  // 37, 64 + 32 + 5 = 101 and 64 + 256 + 5 = 325. The last does not: the sum would be 405, but
  // channel 21 is expected, the same as in the first row.
  const struct {
    int parent_inputs;
    int mux_input;
    int channel_read;  // For the expansion board's channel 5.
  } cases[] = {{16, 0, 21}, {16, 1, 37}, {64, 2, 101}, {64, 16, 325}, {64, 21, 21}};
  for (const auto& [parent_inputs, mux_input, channel_read] : cases) {
    Parent parent;
    dqOskel expansion(0, mux_input, dqOskel::kNoChannel);
    expansion.SetMaxADChan(parent_inputs);
    test::PlainBoard board;
    // The page is opened on this board's node, but its reading has to arrive at the parent's
    // AIn(). If it never does, channel_read stays at -1.
    board.node().expansion = &expansion;
    board.node().Parent(&parent.node());
    const auto call = [](const dqComponentNode& node) {
      const char* const lines[] = {nullptr};
      dqOldCalPageManager pages(&node);
      pages.AddOskelPage("Offset", lines, /*bank=*/0, kBip5Volts, 0, /*channel=*/5, 1, 1);
      pages.Calibrate();
    };
    test::Drive(board, call, [](Technician& user) { user.Wait(); });
    EXPECT_EQ(parent.channel_read, channel_read);
  }
}

// Every trim-pot board, dealt out among a few tests so that each stays short.
class TrimPotBoards : public testing::TestWithParam<test::Share> {
 protected:
  // The shared-out boards, each made from seed 1.
  std::vector<std::pair<const host::Procedure*, std::unique_ptr<sim::Board>>> Boards() const {
    std::vector<std::pair<const host::Procedure*, std::unique_ptr<sim::Board>>> boards;
    const std::vector<host::Procedure>& procedures = host::Procedures();
    for (int n = 0; n < std::ssize(procedures); ++n) {
      // n counts all procedures, before those with other boards are dropped, so shares may differ
      // in how many trim-pot boards they hold.
      if (!GetParam().Takes(n)) continue;
      auto board = procedures[n].make_board(1);
      if (dynamic_cast<TrimPotBoard*>(board.get()) != nullptr) {
        // The pointer goes into the list of host::Procedures(), which has to outlive the result.
        boards.emplace_back(&procedures[n], std::move(board));
      }
    }
    return boards;
  }
};

// A board's limit allows the whole green band, which would hide a target that is a count off.
TEST_P(TrimPotBoards, EndLessThanACountFromWhereTheirInstructionsAim) {
  constexpr double kGreenBand = 2;
  for (const auto& [procedure, board] : Boards()) {
    const host::Report report = host::Calibrate(*procedure, *board);
    if (report.limit < kGreenBand) continue;  // Trimmed on a meter.
    // With a limit of 3, the error has to end below 3 - 2 + 0.75 = 1.75.
    EXPECT_LT(report.error_after, report.limit - kGreenBand + 0.75) << procedure->Name();
  }
}

TEST_P(TrimPotBoards, ThatCannotBeTrimmedDoNotPass) {
  for (const auto& [procedure, board] : Boards()) {
    // The board has to accept the fault before the calibration can tell anything. After that, any
    // verdict but kPass will do.
    ASSERT_TRUE(board->Inject(Fault::kTrimOutOfReach));
    EXPECT_NE(host::Calibrate(*procedure, *board).verdict, host::Verdict::kPass)
        << procedure->Name();
  }
}

INSTANTIATE_TEST_SUITE_P(, TrimPotBoards, testing::ValuesIn(test::Shares(4)), test::ShareName);

}  // namespace
