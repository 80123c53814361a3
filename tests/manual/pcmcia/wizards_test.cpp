/*
 * Drives the calibration wizards as a technician would, by clicking buttons and moving sliders,
 * and checks the messages, the stored factors and the value of UpdateConfig. RunWizard plays a
 * script against one simulated board and returns the transcript. Many tests make a chosen call to
 * the device library fail, counted from the moment at which FailCall is set, so the point in the
 * script where it is set matters. What must hold is that a cancelled or failed wizard does not
 * pass for a success and that the user learns of any correction left switched off.
 */
#include "sim/technician/wizards.h"

#include "manual/software/software_methods.h"
#include "manual/software/ulvask_a_factors.h"
#include "sim/pcmcia/tessok_card.h"
#include "sim/pcmcia/ulvask_card.h"
#include "tests/manual/pcmcia/card_fixture.h"
#include "tests/support/runs.h"

namespace {

using sim::Technician;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using ui::kWizardFinish;
using ui::kWizardNext;

constexpr char kNotResponding[] = "The board does not respond.";
constexpr char kNotComplete[] =
    "All tests are not complete.\n Please complete all tests before continuing";
const std::string kApplied =
    "All programs that use the Kestrel Library will now\n"
    "automatically have these correction factors applied.";

// The card is described by its range alone here. A range of -1 is one that the wizard does not
// know.
sim::UlvaskCardModel Ulvask(int range = 0) { return {"Card", "1", "9", range}; }
sim::FendrilCardModel FendrilAw() { return {"Card", 0x39, 16, 4}; }

struct WizardRun {
  host::Transcript transcript;
  // Stays 0 for a wizard that has no UpdateConfig.
  int update_config = 0;
};

template <class Method>
WizardRun RunWizard(sim::Board& board, const sim::Routine& script) {
  WizardRun run;
  const auto call = [&](const dqComponentNode& node) {
    Method method(&node);
    method.Calibrate(1);
    // UpdateConfig is asked after Calibrate has returned, since it tells whether that run changed
    // the factors. The requires test lets the same template serve methods without it.
    if constexpr (requires { method.UpdateConfig(); }) run.update_config = method.UpdateConfig();
  };
  run.transcript = test::Drive(board, call, script);
  return run;
}

void ExpectMessage(const WizardRun& run, const std::string& title, const std::string& text,
                   ui::Icon icon) {
  // The message must be the only one of the run and also its last window, since title and icon are
  // read from there.
  EXPECT_THAT(run.transcript.Messages(), ElementsAre(text));
  EXPECT_EQ(run.transcript.entries.back().window.title, title);
  EXPECT_EQ(run.transcript.entries.back().window.icon, icon);
}

// Picks a radio button of the start page, and finishes on the page that it leads to.
sim::Routine ChooseAndFinish(int radio) {
  // The button's id is captured by value, because the script runs after this function has
  // returned.
  return [radio](Technician& t) {
    t.Click(radio);
    t.Click(kWizardNext);
    t.Click(kWizardFinish);
  };
}

TEST(Wizards, CancelOnAnyPageStoresNothing) {
  // The last number is the index of the wizard's final page, so cancelling is tried on every page
  // from the start page to that one.
  for (const auto& [model, section, last_page] :
       {std::tuple("PCMUlvaskA", test::kInput, 2), std::tuple("PCMFendrilAw", test::kInput, 5),
        std::tuple("PCMTessokB", sim::Section::kOutput, 9)}) {
    const host::Procedure& procedure = test::ProcedureOf(model, section);
    for (int page = 0; page <= last_page; ++page) {
      SCOPED_TRACE(testing::Message() << model << ", page " << page);
      const auto board = test::ReadyBoard(procedure);
      const auto stored = board->Stored();
      const auto cancel = [page](const ui::WindowView& window) -> std::optional<ui::Action> {
        // On any other page nothing is returned, and the run goes on by itself until the chosen
        // page is reached.
        if (window.active_tab != page) return std::nullopt;
        return ui::action::Click{ui::kCancel};
      };
      const host::Report report = host::Calibrate(procedure, *board, {.meddler = cancel});
      EXPECT_EQ(report.verdict, host::Verdict::kCancelled);
      EXPECT_THAT(report.transcript.Messages(), IsEmpty());
      EXPECT_EQ(board->Stored(), stored);
    }
  }
}

TEST(Wizards, AFailedTestCountsForNothing) {
  const auto fail_then_go_on = [](sim::Board& board) {
    return [&board](Technician& t) {
      t.Click(kWizardNext);
      sim::RunTest(t, 1041);
      // The FendrilAw wizard has a third test on this page. It is done as well, so that the failed
      // one is the only test missing when Next is clicked.
      if (t.Look().Item(1046).visible) sim::RunTest(t, 1046);
      // Set after the other tests, so that the fiftieth call falls among the hundred readings of
      // the next one.
      board.FailCall(50);
      sim::RunTest(t, 1040);
      t.Click(ui::kOk);
      EXPECT_EQ(t.Look().Item(1040).text, "Test");
      EXPECT_TRUE(t.Look().Item(1040).enabled);
      t.Click(kWizardNext);
      t.Click(ui::kOk);
      // The wizard refuses to leave the page, because a failed test does not count as complete.
      EXPECT_EQ(t.Look().active_tab, 1);
      t.Click(ui::kCancel);
    };
  };
  sim::FendrilCard fendril(FendrilAw(), 1);
  EXPECT_THAT(
      RunWizard<dqPCMFendrilAwCalMethod>(fendril, fail_then_go_on(fendril)).transcript.Messages(),
      ElementsAre(kNotResponding, kNotComplete));
  EXPECT_TRUE(fendril.compensating());

  sim::UlvaskCard ulvask(Ulvask(), 1);
  // A complete run first gives the card factors that correct something. Without them the checks at
  // the end could not tell whether a cancelled wizard had put them back.
  RunWizard<dqPCMUlvaskACalMethod>(ulvask, sim::FollowWizard);
  const auto stored = ulvask.Stored();
  const WizardRun run = RunWizard<dqPCMUlvaskACalMethod>(ulvask, fail_then_go_on(ulvask));
  EXPECT_THAT(run.transcript.Messages(), ElementsAre(kNotResponding, kNotComplete));
  EXPECT_EQ(run.update_config, 0);
  EXPECT_EQ(ulvask.Stored(), stored);
  EXPECT_EQ(ulvask.input().CompData(), 1) << "a cancelled wizard that left the input uncorrected";
}

TEST(Wizards, FactorsThatTheDeviceLibraryRefusesAreNoSuccess) {
  sim::TessokCard card(1);
  // The first call of the restore fails. The wizard must then report failure and leave
  // UpdateConfig at 0, so that no changed configuration is announced.
  card.FailCall(1);
  const WizardRun run = RunWizard<dqPCMTessokBCalMethod>(card, ChooseAndFinish(1049));
  ExpectMessage(run, "PCMTessokB Software Calibration",
                std::string("Calibration Incomplete...\n") + kNotResponding, ui::Icon::kStop);
  EXPECT_EQ(run.update_config, 0);
}

TEST(UlvaskAWizard, ARepeatedTestReplacesItsReadingUnlessItFails) {
  sim::UlvaskCard card(Ulvask(), 1);
  RunWizard<dqPCMUlvaskACalMethod>(card,
                                   sim::FollowWizard);  // Its factors must not get in the way.
  const WizardRun run = RunWizard<dqPCMUlvaskACalMethod>(card, [&](Technician& t) {
    EXPECT_EQ(t.Look().title, "Board Calibration: Card");
    t.Click(kWizardNext);
    t.Click(1040);  // With the wrong voltage.
    EXPECT_EQ(t.Look().Item(1040).text, "Done");
    // The repeated test must replace the reading taken with the wrong voltage. If the two were
    // averaged, or the first were kept, the card would miss its limit at the end.
    sim::RunTest(t, 1040);
    sim::RunTest(t, 1041);
    // The third attempt breaks off at its fifth call. The good reading from before has to remain,
    // and the wizard can still go on to the next page.
    card.FailCall(5);
    t.Click(1040);
    t.Click(ui::kOk);
    t.Click(kWizardNext);
    t.Click(kWizardFinish);
  });
  EXPECT_EQ(run.transcript.Messages().back(), "Calibration Complete...\n\n" + kApplied);
  EXPECT_EQ(run.update_config, 1);
  EXPECT_LE(card.WorstError(test::kInput), card.Limit(test::kInput));
}

// A test sets the factors aside for its hundred readings, and then puts them back.
TEST(UlvaskAWizard, ATestFailsWhenTheFactorsCannotBeSetAsideOrPutBack) {
  const std::string lost = std::string(kNotResponding) +
                           "\n\nThe board's calibration factors could not be put back: it keeps "
                           "factors that correct nothing.";
  // Call 1 sets the factors aside, calls 2 to 101 are the readings, and call 102 puts the factors
  // back. A value of 1 in the second column makes the following call fail too. After a failed
  // reading that is the put-back, since no further readings are taken.
  const struct {
    int call;
    int then;
    std::vector<std::string> messages;
    bool kept;  // The factors.
  } cases[] = {
      {1, 0, {kNotResponding}, true},  // Set aside.
      {1, 1, {kNotResponding, kNotResponding}, true},
      {102, 0, {lost}, false},                 // Put back.
      {50, 1, {kNotResponding, lost}, false},  // A reading, and then the put-back.
  };
  for (const auto& [call, then, messages, kept] : cases) {
    SCOPED_TRACE(testing::Message() << call << ", " << then);
    sim::UlvaskCard card(Ulvask(), 1);
    RunWizard<dqPCMUlvaskACalMethod>(card, sim::FollowWizard);
    const auto stored = card.Stored();
    const WizardRun run = RunWizard<dqPCMUlvaskACalMethod>(card, [&](Technician& t) {
      t.Click(kWizardNext);
      card.FailCall(call, then);
      sim::RunTest(t, 1040);
      while (t.Look().type == ui::WindowView::Type::kMessageBox) t.Click(ui::kOk);
      EXPECT_EQ(t.Look().Item(1040).text, "Test");
      t.Click(ui::kCancel);
    });
    EXPECT_EQ(run.transcript.Messages(), messages);
    EXPECT_EQ(card.Stored() == stored, kept);
  }
}

TEST(UlvaskAWizard, DisplaysAndDisablesTheFactors) {
  sim::UlvaskCard card(Ulvask(), 1);
  RunWizard<dqPCMUlvaskACalMethod>(card, sim::FollowWizard);
  // The values are set by hand so that the page must show a negative start value with its sign,
  // and not as 65529.
  ulvask_a::SetFactors(card, {-7, 38, 128, 1});

  const WizardRun shown = RunWizard<dqPCMUlvaskACalMethod>(card, ChooseAndFinish(1049));
  EXPECT_TRUE(shown.transcript.Said(
      "Cal Start Value =-7\n\nCal Start Step =38\n\nCal Step =128\n\nCal Offset =1\n\n"));
  EXPECT_THAT(shown.transcript.Messages(), IsEmpty());
  // Looking at the factors changes nothing, so no update of the configuration is called for.
  EXPECT_EQ(shown.update_config, 0);
  EXPECT_EQ(card.input().Calibrated(), 1);

  const WizardRun disabled = RunWizard<dqPCMUlvaskACalMethod>(card, ChooseAndFinish(1050));
  ExpectMessage(disabled, "Card Software Calibration",
                "The software calibration coefficients have been reset.\n"
                "This board will now provide uncompensated data.",
                ui::Icon::kExclamation);
  EXPECT_EQ(disabled.update_config, 1);
  // The value 0x8000 in every factor marks the input as not calibrated, and the readings then come
  // uncorrected.
  EXPECT_THAT(ulvask_a::GetFactors(card), testing::Each(0x8000));
  EXPECT_EQ(card.input().Calibrated(), 0);
  EXPECT_EQ(card.input().CompData(), 0);
}

TEST(UlvaskAWizard, AnUnknownRangeOpensNoWizard) {
  sim::UlvaskCard card(Ulvask(/*range=*/-1), 1);
  // The script is empty because the run has to end with the message, before there is a page to act
  // on.
  const host::Transcript transcript = RunWizard<dqPCMUlvaskACalMethod>(card, {}).transcript;
  EXPECT_THAT(transcript.Messages(), ElementsAre(HasSubstr("Unknown voltage range")));
  EXPECT_FALSE(transcript.Result(ui::WindowView::Type::kWizard));
}

// A card's record cannot say that a range reads high: the wizard stores nothing, and names it.
TEST(FendrilAwWizard, NamesTheRangeThatReadsHighAndStoresNothing) {
  sim::FendrilCard card(FendrilAw(), 1);
  ASSERT_TRUE(card.Inject(sim::Fault::kRisingGain));
  const auto stored = card.Stored();
  const WizardRun run = RunWizard<dqPCMFendrilAwCalMethod>(card, sim::FollowWizard);
  ExpectMessage(run, "Software Calibration",
                "Calibration Incomplete...\nThe +/-5 Volts range reads high, which no factor can "
                "correct.\nThe card keeps the factors that it had.",
                ui::Icon::kStop);
  EXPECT_EQ(card.Stored(), stored);
}

// A known gap, pinned: the wizard takes the plain mean of its readings, so one conversion with a
// wrong bit moves a range's factors far, and the wizard still reports that the card is calibrated.
// Here bit 12 of the first conversion of the first test is wrong: 4096 counts among 100 readings.
TEST(FendrilAwWizard, OneConversionWithAWrongBitLeavesTheCardFarOutsideItsLimit) {
  const host::Procedure& procedure = test::ProcedureOf("PCMFendrilAw");
  for (const bool glitch : {false, true}) {
    SCOPED_TRACE(glitch ? "one wrong bit" : "no wrong bit");
    const auto board = test::ReadyBoard(procedure);
    auto& card = dynamic_cast<sim::FendrilCard&>(*board);
    host::SessionOptions options;
    options.script = [&](Technician& t) {
      t.Click(kWizardNext);
      // Set once the test page is open and before the first test runs, so that no conversion is
      // skipped. An error of 4096 counts in one of 100 readings moves their mean by 40.96 counts.
      if (glitch) card.adc()->Glitch(/*skip=*/0, 1 << 12);
    };
    const host::Report report = host::Calibrate(procedure, card, options);
    // Holds with the wrong bit as well as without it: the report alone does not tell the two runs
    // apart.
    EXPECT_TRUE(test::StatedSuccess(procedure, report));
    EXPECT_THAT(report.transcript.Messages(), ElementsAre(HasSubstr("Calibration Complete")));
    if (glitch) {
      EXPECT_GT(report.error_after, 10 * report.limit);
    } else {
      EXPECT_LE(report.error_after, report.limit);
    }
  }
}

TEST(FendrilAwWizard, ATestIsOfferedAgainAfterBackAndNeedsUncorrectedReadings) {
  sim::FendrilCard card(FendrilAw(), 1);
  RunWizard<dqPCMFendrilAwCalMethod>(card, [&](Technician& t) {
    EXPECT_EQ(t.Look().title, "Board Calibration: Card (slot 1)");
    t.Click(kWizardNext);
    card.FailCall(1);  // The compensation stays on.
    sim::RunTest(t, 1040);
    EXPECT_THAT(t.Look().Text(), HasSubstr(kNotResponding));
    t.Click(ui::kOk);
    // The failed test is run again along with the other two. A finished test disables its button
    // until the page is entered anew.
    for (const int button : {1040, 1041, 1046}) sim::RunTest(t, button);
    EXPECT_FALSE(t.Look().Item(1040).enabled);
    t.Click(ui::kWizardBack);
    t.Click(kWizardNext);
    EXPECT_TRUE(t.Look().Item(1040).enabled);
    t.Click(kWizardNext);  // The readings have been kept.
    sim::FollowWizard(t);
  });
  EXPECT_LE(card.WorstError(test::kInput), card.Limit(test::kInput));
}

// A test switches the card's compensation off for its readings, and then on again.
TEST(FendrilAwWizard, SaysWhenTheCompensationStaysOff) {
  const std::string stays_off = std::string(kNotResponding) +
                                "\n\nThe card's compensation could not be put back: the device "
                                "library leaves its readings uncorrected.";
  const struct {
    // Counting from the end keeps the cases independent of how many calls a test makes.
    int from_end;  // Of the calls of a test: 0 is the last.
    int then;
    std::vector<std::string> messages;
    // In the first case the readings are complete and only the switch back fails, so the test
    // counts as done and its button is disabled. In the second a reading is missing, and the test
    // is offered again.
    bool done;
  } cases[] = {
      {0, 0, {stays_off}, true},
      {1, 1, {kNotResponding, stays_off}, false},  // The last reading, and then the switch.
  };
  for (const auto& [from_end, then, messages, done] : cases) {
    SCOPED_TRACE(from_end);
    sim::FendrilCard card(FendrilAw(), 1);
    const WizardRun run = RunWizard<dqPCMFendrilAwCalMethod>(card, [&](Technician& t) {
      t.Click(kWizardNext);
      // The other test is run first to find out how many calls a test makes. With n calls, the
      // next test then fails at call n or n - 1.
      const int before = card.calls();
      sim::RunTest(t, 1041);
      card.FailCall(card.calls() - before - from_end, then);
      sim::RunTest(t, 1040);
      while (t.Look().type == ui::WindowView::Type::kMessageBox) t.Click(ui::kOk);
      EXPECT_EQ(t.Look().Item(1040).enabled, !done);
      t.Click(ui::kCancel);
    });
    EXPECT_EQ(run.transcript.Messages(), messages);
    EXPECT_FALSE(card.compensating());
  }
}

// The card holds the new factors, but the device library has not taken them up.
TEST(FendrilAwWizard, SaysWhenTheDeviceLibraryCannotTakeUpTheFactors) {
  // A run without failures on an equal card shows how many calls the wizard makes. The last of
  // them tells the device library to take up the card, and that is the one made to fail on the
  // second card.
  sim::FendrilCard sound(FendrilAw(), 1);
  const int first = sound.calls();
  RunWizard<dqPCMFendrilAwCalMethod>(sound, sim::FollowWizard);
  sim::FendrilCard card(FendrilAw(), 1);
  card.FailCall(sound.calls() - first);
  ExpectMessage(
      RunWizard<dqPCMFendrilAwCalMethod>(card, sim::FollowWizard), "Software Calibration",
      "Calibration Complete...\n\n" + std::string(kNotResponding) +
          "\n\nThe new factors are stored on the card, but the device library could "
          "not take them up: it corrects with the old ones until it reads the card again.",
      ui::Icon::kExclamation);
  EXPECT_EQ(card.reloads(), 0);
  // Both cards come from the same model and seed, so equal contents show that the store itself was
  // completed before the failure.
  EXPECT_EQ(card.Stored(), sound.Stored());
}

TEST(FendrilAwWizard, TellsHowTheWriteWent) {
  // The device library is told to reload the card only after a write that was found correct. In
  // the other two cases it goes on with what it had.
  const struct {
    sim::SocketDriver::Faults faults;
    std::string text;
    bool written;
  } cases[] = {
      {{}, "Calibration Complete...\n\n" + kApplied, true},
      {{.no_instance = true}, "Calibration Incomplete...\nBoard not found!", false},
      {{.write_lost = true},
       "Calibration Incomplete...\nCIS cal factors not written correctly!",
       false},
  };
  for (const auto& [faults, text, written] : cases) {
    sim::FendrilCard card(FendrilAw(), 1);
    card.driver.faults = faults;
    ExpectMessage(RunWizard<dqPCMFendrilAwCalMethod>(card, sim::FollowWizard),
                  "Software Calibration", text, written ? ui::Icon::kExclamation : ui::Icon::kStop);
    EXPECT_EQ(card.reloads(), written ? 1 : 0);
  }
}

TEST(TessokBWizard, SlidersShowTheStoredTrimAndMoveTheCards) {
  // The factors of channel 1, in the order of the pages.
  const struct {
    int index;
    int trim;
    int coarse;
    int fine;
  } pages[] = {{10, 128, 0, 0}, {11, 100, -20, -8}, {14, 255, 110, 17}, {15, 0, -110, -18},
               {2, 139, 10, 1}, {3, 140, 10, 2},    {6, 141, 10, 3},    {7, 142, 10, 4}};
  sim::TessokCard card(1);
  // The factors that no page of channel 1 shows are filled with 77. They must come through the
  // wizard unchanged, which the comparison at the end includes.
  std::vector<long> factors(16, 77);
  for (const auto& page : pages) factors[page.index] = page.trim;
  card.SetAOSfwCalFactors(factors.data(), 16);

  const WizardRun run = RunWizard<dqPCMTessokBCalMethod>(card, [&](Technician& t) {
    t.Do(ui::action::Choose{1010, 1});
    t.Click(kWizardNext);
    for (const auto& [index, trim, coarse, fine] : pages) {
      // Pages with an even index move the trim at address 3, those with an odd index the one at
      // address 2.
      const unsigned address = index % 2 == 0 ? 3 : 2;
      EXPECT_EQ(t.Look().Item(1047).position, coarse);
      EXPECT_EQ(t.Look().Item(1049).position, fine);
      EXPECT_FALSE(t.Look().Item(ui::kWizardBack).enabled);
      // The stored trim must already be set on the card when the page opens, so that the user
      // adjusts from the value that the sliders show.
      EXPECT_EQ(card.trim(address), trim);
      // One key press moves the coarse slider by 10. A trim of 0 has no room below it, so there
      // the key goes to the right, and on the other pages to the left.
      t.Do(ui::action::Press{trim == 0 ? ui::Key::kRight : ui::Key::kLeft, 1047});
      factors[index] += trim == 0 ? 10 : -10;
      EXPECT_EQ(card.trim(address), factors[index]);
      t.Click(kWizardNext);
    }
    t.Click(kWizardFinish);
  });
  EXPECT_THAT(card.Stored(), testing::ElementsAreArray(factors));
  EXPECT_THAT(run.transcript.Messages(),
              ElementsAre("Calibration Complete...\n\nThe calibration coefficients have been "
                          "updated.\n" +
                          kApplied));
}

TEST(TessokBWizard, RestoresTheFactorysTrimsIfItCanReachThem) {
  sim::TessokCard card(1);
  const auto factory = card.Stored();
  RunWizard<dqPCMTessokBCalMethod>(card, sim::FollowWizard);
  const auto calibrated = card.Stored();
  // If the calibration had left the factory's trims in place, the restore below would prove
  // nothing.
  ASSERT_NE(calibrated, factory);

  // With its memory out of reach the factory's trims cannot be read. The wizard must then keep the
  // trims of the last calibration and leave UpdateConfig at 0.
  card.memory_mapped = false;
  const WizardRun failed = RunWizard<dqPCMTessokBCalMethod>(card, ChooseAndFinish(1049));
  ExpectMessage(failed, "PCMTessokB Software Calibration",
                "Calibration Incomplete...\nBoard not found!", ui::Icon::kStop);
  EXPECT_EQ(failed.update_config, 0);
  EXPECT_EQ(card.Stored(), calibrated);

  card.memory_mapped = true;
  const WizardRun restored = RunWizard<dqPCMTessokBCalMethod>(card, ChooseAndFinish(1049));
  EXPECT_TRUE(restored.transcript.Said("The factory calibration coefficients have been restored."));
  EXPECT_EQ(restored.update_config, 1);
  EXPECT_EQ(card.Stored(), factory);
}

}  // namespace
