// The exported method and the PCI dialogs, as the host and the user meet them.

#include "pci_auto/glumar/glumar_method.h"

#include <gmock/gmock.h>

#include <numeric>

#include "pci_auto/dialogs/ad_cal_page.h"
#include "pci_auto/dialogs/cal_freq_page.h"
#include "tests/pci_auto/glumar_fixture.h"
#include "tests/support/runs.h"

namespace {

using enum sim::Section;
using test::StoredBytes;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

constexpr auto kDialog = ui::WindowView::Type::kDialog;

// Stands in for the board's input subsystem and counts the CalibrationChanged calls, so a test can
// see whether a run told the device library. The tests expect one call after a store, even a
// failed one, and none when a range fails before storing.
struct CountingInput : dqAI {
  using dqAI::dqAI;
  void CalibrationChanged() override { ++changes; }
  int changes = 0;
};

// Goes through the host, as a user would. The procedure is looked up under "GlumarB" whatever
// board is passed, so a GlumarCn or GlumarCw is run through the same entry. The default meddler
// leaves the run undisturbed.
host::Report Calibrate(sim::Board& board, sim::Section section, const sim::Meddler& meddler = {}) {
  return host::Calibrate(test::ProcedureOf("GlumarB", section), board, {.meddler = meddler});
}

// Leaves stored only what comes before the steps.
void CancelAfterOneStep(sim::Board& board, sim::Section section) {
  bool happened = false;
  Calibrate(board, section, test::Interrupt(test::Interruption::kCancel, 0, happened));
  // Without this check, a run that ended before the interruption would go unnoticed, and the
  // comparison of stored bytes after it would prove little.
  EXPECT_TRUE(happened);
}

// Reduces a transcript to its step texts in order. Neighbouring repeats collapse, because several
// entries can show the same step: "", A, A, B gives A, B. A text that returns after another one is
// kept, so A, B, A stays three lines.
std::vector<std::string> StepLines(const host::Transcript& transcript) {
  std::vector<std::string> lines;
  for (const auto& entry : transcript.entries) {
    const std::string& line = entry.window.Item(StepRunPage::kStepText).text;
    if (!line.empty() && (lines.empty() || lines.back() != line)) lines.push_back(line);
  }
  return lines;
}

// Needs a transcript with at least one entry, since back() on an empty vector is undefined. The
// reference stays good only as long as the transcript does.
const ui::WindowView& LastSeen(const host::Transcript& transcript) {
  return transcript.entries.back().window;
}

// Writes the heading and then one number per line. The numbers repeat after 100 lines, so even
// 100000 of them starting at 100 stay between 100 and 199 and each fits in a byte.
std::string FileOf(const std::string& heading, int first, int count) {
  std::string text = heading + "\n";
  for (int i = 0; i < count; ++i) text += std::to_string(first + i % 100) + "\n";
  return text;
}

// Matches the start of what FileOf writes, up to its first repeat at 100 values: Series(100, 32)
// is 100 to 131.
std::vector<int> Series(int first, int count) {
  std::vector<int> values(count);
  std::iota(values.begin(), values.end(), first);
  return values;
}

class GlumarMethod : public testing::Test {
 protected:
  // The order of these members matters: input_ refers to an object fitted into board_, and
  // capture_ writes to log_, so each must be built after the one it uses and destroyed before it.
  sim::GlumarBoard board_{sim::GlumarB(), 1};
  CountingInput& input_ = board_.FitAI<CountingInput>(12, 16);
  std::ostringstream log_;
  tov_node::LogCapture capture_{log_, kLogSummary};
};

TEST_F(GlumarMethod, TheInputRunsRangeByRangeAndChangesOnlyItsOwnCodes) {
  // The 24 input codes occupy bytes 188 to 211. These two snapshots cover the rest of the 256
  // bytes, 0 to 187 and 212 to 255.
  const auto below = StoredBytes(board_, 0, 188);
  const auto above = StoredBytes(board_, 212, 44);
  const host::Report report = Calibrate(board_, kInput);
  EXPECT_THAT(StepLines(report.transcript),
              ElementsAre("Calibrating 10 Volt Range....", "Calibrating 5 Volt Range....",
                          "Calibrating 2.5 Volt Range....", "Calibrating 1.25 Volt Range...."));
  EXPECT_EQ(LastSeen(report.transcript).title, "Board Calibration: GlumarB (slot# 2)");
  EXPECT_EQ(LastSeen(report.transcript).Item(StepRunPage::kProgressBar).position, 100);
  EXPECT_THAT(log_.str(), EndsWith("1.25 Volt Range: SUCCESS\nCalibration Complete: PASS\n"));
  EXPECT_EQ(input_.changes, 1);
  EXPECT_EQ(StoredBytes(board_, 0, 188), below);
  EXPECT_EQ(StoredBytes(board_, 212, 44), above);
}

TEST_F(GlumarMethod, TheOutputsRunInTwoPassesAndChangeOnlyTheirOwnCodes) {
  Calibrate(board_, kInput);
  // Taken after the input run, so the input codes just stored are among the bytes the outputs must
  // leave alone. The output codes begin at 220.
  const auto below = StoredBytes(board_, 0, 220);
  board_.node().SetCalFreq(40000);  // Asked for only before the input.
  // The method is called directly, without the host. An argument of -1 runs the outputs, as the
  // step texts below show.
  const host::Transcript transcript = test::Drive(
      board_, [](const dqComponentNode& node) { dqGlumarCalMethod(&node).Calibrate(-1); });
  // The first pass takes the bipolar ranges of both outputs and the second the unipolar ones, so
  // an output is visited twice instead of being finished in one go.
  EXPECT_THAT(
      StepLines(transcript),
      ElementsAre("Calibrating DAC0 +/-5 Volt Range....", "Calibrating DAC0 +/-10 Volt Range....",
                  "Calibrating DAC1 +/-5 Volt Range....", "Calibrating DAC1 +/-10 Volt Range....",
                  "Calibrating DAC0 0-5 Volt Range....", "Calibrating DAC0 0-10 Volt Range....",
                  "Calibrating DAC1 0-5 Volt Range....", "Calibrating DAC1 0-10 Volt Range...."));
  EXPECT_EQ(LastSeen(transcript).title, "Board Calibration: GlumarB (slot# 2)");
  // Eight steps end at 200 where the input's four end at 100, so the bar's full length depends on
  // the section.
  EXPECT_EQ(LastSeen(transcript).Item(StepRunPage::kProgressBar).position, 200);
  EXPECT_THAT(log_.str(),
              EndsWith("0-10 Volt Range, Channel 1: SUCCESS\nCalibration Complete: PASS\n"));
  EXPECT_EQ(StoredBytes(board_, 0, 220), below);
}

TEST_F(GlumarMethod, ASecondPassStepIsLoggedAfterACancelButNotAfterAQuit) {
  // Index 4 is the fifth step, DAC0 on 0-5 V, which opens the second pass. A cancel there lets the
  // step finish and be logged, while a quit leaves just the closing line.
  const std::pair<test::Interruption, const char*> cases[] = {
      {test::Interruption::kCancel, "0-5 Volt Range, Channel 0: SUCCESS\nCalibration: CANCELLED\n"},
      {test::Interruption::kQuit, "Calibration: CANCELLED\n"}};
  for (const auto& [how, log] : cases) {
    log_.str("");
    bool happened = false;
    Calibrate(board_, kOutput, test::Interrupt(how, 4, happened));
    // The whole log is compared, not its end, so this also shows that the four steps of the first
    // pass add no line of their own to the summary.
    EXPECT_EQ(log_.str(), log);
  }
}

TEST_F(GlumarMethod, WithoutDialogsARunNeitherPausesNorWaitsForOk) {
  Calibrate(board_, kInput);  // The first run of a process also times the delay loop.
  for (const sim::Section section : {kInput, kOutput}) {
    // Both boards are built anew from the same arguments, so the dialog setting is the one
    // difference between the two runs and accounts for the gap in time.
    sim::GlumarBoard shown(sim::GlumarB(), 1);
    sim::GlumarBoard quiet(sim::GlumarB(), 1);
    quiet.node().ShowCalibrationDialogs(false);
    const host::Report slow = Calibrate(shown, section);
    const host::Report quick = Calibrate(quiet, section);
    EXPECT_EQ(slow.transcript.Result(kDialog), ui::kOk);
    EXPECT_EQ(quick.transcript.Result(kDialog), 0);
    // The first tick, and four pauses: the outputs' second pass has none.
    EXPECT_NEAR(slow.board_seconds - quick.board_seconds, 1.0 + 4 * 1.5, 0.15);
  }
}

TEST_F(GlumarMethod, AFailedRangeEndsTheRunWithItsReason) {
  // Index 1 with false is the bipolar 5 V range, and -80 counts are more than its trims can take
  // out. The 10 V range before it still passes, and the ranges after it are never started.
  board_.input_errors(1, false).offset = -80;
  const host::Report report = Calibrate(board_, kInput);
  EXPECT_THAT(StepLines(report.transcript),
              ElementsAre("Calibrating 10 Volt Range....", "Calibrating 5 Volt Range....",
                          "Min bipolar offset code reached."));
  EXPECT_THAT(log_.str(), EndsWith("5 Volt Range: FAILURE\nCalibration Complete: FAIL\n"));
  // A failed range means that no new codes were stored, so there is nothing to tell the device
  // library.
  EXPECT_EQ(input_.changes, 0);
}

TEST_F(GlumarMethod, AFailedStoreIsShownAndTheDeviceLibraryIsStillTold) {
  // Byte 190 is one of the input codes at 188 to 211, so every range can pass and the run still
  // fails when it stores them.
  board_.nvram().StickByte(190);
  const host::Report report = Calibrate(board_, kInput);
  EXPECT_EQ(StepLines(report.transcript).back(), "Error in writing cal factors to NvRAM.");
  EXPECT_FALSE(report.transcript.Said("Calibration Complete..."));
  EXPECT_EQ(input_.changes, 1);
}

TEST_F(GlumarMethod, WithNothingToRunOrAnOutputTooManyNothingIsStored) {
  sim::GlumarModel unknown = sim::GlumarB();
  // The type 88 is none of 25, 27 and 76, the types that run as a GlumarB in the next test.
  unknown.board_type = 88;
  sim::GlumarBoard no_engine(unknown, 1);
  sim::GlumarBoard no_outputs(sim::GlumarB(), 1);
  no_outputs.FitAO(12, 0);
  // One output more than the two the steps cover. An output run on this board is refused as a
  // whole; outputs 0 and 1 are not calibrated either.
  board_.FitAO(12, 3);
  const std::pair<sim::Board*, sim::Section> cases[] = {
      {&no_engine, kInput}, {&no_engine, kOutput}, {&no_outputs, kOutput}, {&board_, kOutput}};
  for (const auto& [board, section] : cases) {
    const auto before = board->Stored();
    EXPECT_EQ(Calibrate(*board, section).outcome, host::Outcome::kFailed);
    EXPECT_EQ(board->Stored(), before);
  }
}

TEST_F(GlumarMethod, EveryTypeOfAGlumarBIsCalibrated) {
  for (const int type : {25, 27, 76}) {
    sim::GlumarModel model = sim::GlumarB();
    model.board_type = type;
    sim::GlumarBoard board(model, 1);
    for (const sim::Section section : {kInput, kOutput}) {
      EXPECT_EQ(Calibrate(board, section).verdict, host::Verdict::kPass) << type;
    }
  }
}

TEST_F(GlumarMethod, TheChosenFrequencyGoesIntoTheNodeAndTheTitle) {
  // An empty choice means that the user accepts the preselected entry. The preselection is an
  // offered frequency not above the current one: 250000 picks 200 kHz, and 200000 picks 100 kHz
  // even from a falling list. If all are higher, as for 1000, the first entry is taken although
  // 1500 is nearer. An empty list selects nothing, and OK keeps the 40000.
  const struct {
    std::vector<int> offered;
    int current;
    std::vector<std::string> items;
    int selected;
    std::optional<int> choice;
    int stored;
  } cases[] = {
      {{100000, 200000, 300000}, 250000, {"100 kHz", "200 kHz", "300 kHz"}, 1, {}, 200000},
      {{100000, 1500}, 1000, {"100 kHz", "1 kHz"}, 0, 1, 1500},
      {{300000, 100000}, 200000, {"300 kHz", "100 kHz"}, 1, {}, 100000},
      {{}, 40000, {}, -1, {}, 40000},
  };
  for (const auto& row : cases) {
    board_.node().CalFreqList() = row.offered;
    board_.node().SetCalFreq(row.current);
    const auto answer = [&](sim::Technician& user) {
      const ui::ControlView list = user.Look().Item(dqCalFreqPage::kFrequencyList);
      EXPECT_EQ(list.items, row.items);
      EXPECT_EQ(list.position, row.selected);
      if (row.choice) user.Do(ui::action::Choose{list.id, *row.choice});
      user.Click(ui::kOk);
    };
    const auto transcript = test::Drive(board_, host::Call<dqGlumarCalMethod>(kInput), answer);
    EXPECT_EQ(board_.node().CalFreq(), row.stored);
    // Labels and title drop the fraction, so 1500 appears as 1 kHz while the node holds the full
    // 1500.
    EXPECT_THAT(LastSeen(transcript).title,
                EndsWith(sys::Format("(slot# 2) at %d kHz", row.stored / 1000)));
  }
}

TEST_F(GlumarMethod, CancellingTheFrequencyCalibratesNothing) {
  board_.node().CalFreqList() = {100000};
  board_.node().SetCalFreq(250000);
  const auto transcript = test::Drive(board_, host::Call<dqGlumarCalMethod>(kInput),
                                      [](sim::Technician& user) { user.Click(ui::kCancel); });
  EXPECT_THAT(transcript.Messages(),
              ElementsAre("Board calibration for GlumarB \nhas been cancelled."));
  EXPECT_EQ(LastSeen(transcript).title, "Calibration Cancelled");
  EXPECT_THAT(StepLines(transcript), IsEmpty());
  // The page offers just 100 kHz, yet the node keeps its 250000: the selection is written on OK
  // and not before.
  EXPECT_EQ(board_.node().CalFreq(), 250000);
}

TEST_F(GlumarMethod, RegisteredFilesAreStoredBeforeTheRunHoweverLongTheyAre) {
  const test::RegisteredFile<dqADCUpdater> adc(FileOf("ADC Coefficients", 10, 100000));
  const test::RegisteredFile<dqDACUpdater> dac(FileOf("DAC Coefficients", 100, 100000));
  // The first number, 9, belongs to index 0 and is not written. The next five go to bytes 128 to
  // 147, and the final 5 is one too many and is dropped.
  const test::RegisteredFile<dqVRefUpdater> vref(
      "Reference Voltages\n9\n7.0\n3.5\n1.75\n0.875\n0.0078125\n5\n");
  std::vector<int> expected = StoredBytes(board_, 0, 256);
  std::ranges::copy(Series(100, 32), &expected[220]);
  // The references are stored as floats with the low byte first: 7.0 is 0x40E00000 and becomes 0,
  // 0, 0xE0, 0x40.
  std::ranges::copy(std::vector{0,    0,    0xE0, 0x40, 0,    0,    0x60, 0x40, 0, 0,
                                0xE0, 0x3F, 0,    0,    0x60, 0x3F, 0,    0,    0, 0x3C},
                    &expected[128]);
  CancelAfterOneStep(board_, kOutput);  // Which leaves the input's file alone.
  EXPECT_EQ(StoredBytes(board_, 0, 256), expected);

  // A board whose first range the trims reach against the file's nominal references.
  sim::GlumarBoard other(sim::GlumarCn(), 3);
  CancelAfterOneStep(other, kInput);
  // An input run stores all three files, so the output codes and references already in expected
  // stay, and the input codes 10 to 33 join them at 188.
  std::ranges::copy(Series(10, 24), &expected[188]);
  EXPECT_EQ(StoredBytes(other, 0, 256), expected);
}

TEST_F(GlumarMethod, AReferenceFileThatDoesNotHoldEndsTheRunBeforeItsSteps) {
  const test::RegisteredFile<dqVRefUpdater> vref("Reference Voltages\n0\n7\n3.5\n1.75\n1\n2\n");
  board_.nvram().bytes()[131] = 0x11;  // The high byte of the first reference.
  // The byte is set before it is stuck. The file's 7.0 needs 0x40 here, so the stuck 0x11 makes
  // the store fail.
  board_.nvram().StickByte(131);
  const auto before = StoredBytes(board_, 0, 256);
  const host::Report report = Calibrate(board_, kInput);
  EXPECT_FALSE(report.transcript.Said("Calibration Complete"));
  EXPECT_THAT(StepLines(report.transcript), ElementsAre("Error in writing cal factors to NvRAM."));
  auto expected = before;
  // The references after the stuck byte are all written, so a bad byte does not cut the store
  // short.
  std::ranges::copy(std::vector{0,    0,    0xE0, 0x11, 0,    0,    0x60, 0x40, 0, 0,
                                0xE0, 0x3F, 0,    0,    0x80, 0x3F, 0,    0,    0, 0x40},
                    &expected[128]);
  EXPECT_EQ(StoredBytes(board_, 0, 256), expected);  // Only the references were written.
}

TEST_F(GlumarMethod, NothingOfAShortEmptyOrBinaryFileIsStoredEvenByARunThatPasses) {
  // Calibrates both sections of a new board and returns its whole memory. The same model and
  // argument give the same codes each time, so any byte taken from a file would show as a
  // difference.
  const auto calibrated = [](const sim::GlumarModel& model) {
    sim::GlumarBoard board(model, 1);
    for (const sim::Section section : {kInput, kOutput}) {
      EXPECT_EQ(Calibrate(board, section).verdict, host::Verdict::kPass);
    }
    return board.Stored();
  };
  // The length is given because the text begins with a zero byte, at which a plain literal would
  // end.
  const std::string binary("\0\xFF\x80\n1\n\x1A\x7F", 8);
  for (const sim::GlumarModel& model : {sim::GlumarB(), sim::GlumarCw()}) {
    const auto without_files = calibrated(model);
    // Each file is one value short: 23 of 24 input codes, 31 of 32 output codes, and 5 of 6
    // references counting the unused first one. A short file is refused whole, not stored as far
    // as it goes.
    const test::RegisteredFile<dqADCUpdater> adc(FileOf("ADC Coefficients", 120, 23));
    const test::RegisteredFile<dqDACUpdater> dac(FileOf("DAC Coefficients", 120, 31));
    const test::RegisteredFile<dqVRefUpdater> vref(FileOf("Reference Voltages", 1, 5));
    EXPECT_EQ(calibrated(model), without_files);
    for (const std::string& contents : {std::string(), binary}) {
      adc.Write(contents);
      dac.Write(contents);
      vref.Write(contents);
      EXPECT_EQ(calibrated(model), without_files);
    }
  }
}

}  // namespace
