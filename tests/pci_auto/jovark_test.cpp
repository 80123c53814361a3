#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "framework/updaters.h"
#include "pci_auto/jovark/jovark_ke.h"
#include "sim/paced/paced_board.h"
#include "tests/pci_auto/paced_rig.h"

namespace {

using enum sim::Section;
using host::Verdict;
using test::PacedRig;
using test::Words;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Jovark, InputFilesGoToTheModelsWords) {
  const test::RegisteredFile<dqADCUpdater> file(test::CountingFile("ADC Coefficients", 0x7070, 16));
  PacedRig every_second("JovarkA");
  every_second.ApplyFiles(kInput);
  EXPECT_THAT(every_second.Eeprom(78, 81), ElementsAre(0x8080, 0x7070, 0x8080, 0x7071));
  EXPECT_THAT(every_second.Eeprom(92, 95), ElementsAre(0x8080, 0x7077, 0x8080, 0x8080));
  for (const char* model : {"JovarkKe", "JovarkKo"}) {
    PacedRig rig(model);
    rig.ApplyFiles(kInput);
    EXPECT_THAT(rig.Eeprom(78, 79), ElementsAre(0x7070, 0x7071));
    EXPECT_THAT(rig.Eeprom(93, 94), ElementsAre(0x707F, 0x8080));
  }
}

TEST(Jovark, OutputFilesHaveTheirBytesSwappedAndOnlyTheJovarkAsCoversBothOutputs) {
  const test::RegisteredFile<dqDACUpdater> file(test::CountingFile("DAC Coefficients", 0x7060, 16));
  for (const auto& [model, last] :
       {std::pair{"JovarkA", 0x6F70}, {"JovarkKe", 0x0102}, {"JovarkKo", 0x0102}}) {
    SCOPED_TRACE(model);
    PacedRig rig(model);
    rig.eeprom().SetWord(109, 0x0102);
    rig.ApplyFiles(kInput);
    EXPECT_THAT(rig.Eeprom(94, 95), ElementsAre(0x6070, 0x6170));
    EXPECT_EQ(rig.eeprom().word(101), 0x6770);
    EXPECT_THAT(rig.Eeprom(109, 110), ElementsAre(last, 0x8080));
  }
}

TEST(Jovark, TheJovarkKeChecksItsStoredInputCodesButNotItsOutputCodes) {
  PacedRig rig("JovarkKe");
  rig.eeprom().SetWord(78, 0x0F90);
  rig.eeprom().SetWord(79, 0x10FF);
  rig.eeprom().SetWord(96, 0x0201);
  rig.eeprom().SetWord(97, 0xFF03);
  rig.WithEngine([](dqPCIBoardCal& base) {
    auto& engine = dynamic_cast<dqCalJovarkKe&>(base);
    EXPECT_THAT((std::array{engine.GetDACCoarseGain(1), engine.GetDACCoarseOffset(1),
                            engine.GetDACFineGain(1), engine.GetDACFineOffset(1)}),
                ElementsAre(1, 2, 3, 0xFF));
    engine.StoreADCCoefficients();
  });
  EXPECT_THAT(rig.Eeprom(78, 79), ElementsAre(0x8090, 0x1080));
}

TEST(Jovark, TheJovarkKoKeepsTheWordsOfTheRangesThatItLacks) {
  PacedRig rig("JovarkKo");
  for (unsigned word = 86; word < 110; ++word) rig.eeprom().SetWord(word, 0x7172);
  EXPECT_EQ(rig.InputStep(0), 0);
  EXPECT_EQ(rig.OutputStep(0, 1), 0);
  EXPECT_EQ(rig.acquisitions(), 0);
  EXPECT_TRUE(rig.Run(kInput).transcript.Said("Calibrating 0.625 Volt Range...."));
  EXPECT_EQ(rig.Run(kOutput).verdict, Verdict::kPass);
  EXPECT_THAT(rig.Eeprom(86, 87), Each(0x7172));
  EXPECT_THAT(rig.Eeprom(98, 109), Each(0x7172));
}

TEST(Jovark, OnlyABoardOfTheKxTypesThatCallsItselfAJovarkKoGetsThatEngine) {
  const struct {
    const char* circuit;
    int type;
    bool is_jovark_ko;
    const char* engine;
  } cases[] = {
      {"JovarkKo", 53, true, "dqCalJovarkKo::"},
      {"JovarkKo", 55, true, "dqCalJovarkKo::"},
      {"JovarkKe", 54, false, "dqCalJovarkKe::"},
      {"JovarkA", 87, true, "dqCalJovarkA::"},
  };
  for (const auto& [circuit, type, is_jovark_ko, engine] : cases) {
    SCOPED_TRACE(type);
    sim::paced::Model model = test::PacedModel(circuit);
    model.types = {type};
    model.is_jovark_ko = is_jovark_ko;
    PacedRig rig(model);
    // The JovarkKo's input has no range 0.
    EXPECT_EQ(rig.Run(kInput).transcript.Said("Calibrating 10 Volt Range...."),
              model.name != "JovarkKo");
    EXPECT_EQ(rig.Run(kOutput).verdict, Verdict::kPass);
    EXPECT_THAT(rig.Log(), HasSubstr(std::string(engine) + "CalDACFineGain"));
  }
}

TEST(Jovark, TheEngineThatIsChosenSecondStartsFromTheFilesThatTheFirstStored) {
  const test::RegisteredFile<dqADCUpdater> file(test::CountingFile("ADC Coefficients", 0x7070, 16));
  PacedRig rig("JovarkKo");
  EXPECT_EQ(rig.Run(kInput).verdict, Verdict::kPass);
  EXPECT_EQ(rig.TimesLogged("Opened "), 1);
  EXPECT_THAT(rig.Eeprom(86, 87), ElementsAre(0x7078, 0x7079));  // The range that it lacks.
}

TEST(Jovark, TargetsComeFromTheStoredReferences) {
  PacedRig rig("JovarkKe");
  rig.eeprom().SetFloat(52, 2.2f);
  rig.InputStep(2);
  EXPECT_THAT(rig.Log(), HasSubstr("adTarget = 61604\n"));
  rig.eeprom().SetFloat(48, 9.5f);
  rig.eeprom().SetFloat(56, 0.05f);
  rig.InputStep(0);
  EXPECT_THAT(rig.Log(), HasSubstr("targetSpread = 61931.5"));
}

TEST(Jovark, AReferenceThatIsOnlyLoggedIsNotChecked) {
  PacedRig rig("JovarkKe");
  rig.eeprom().SetFloat(56, NAN);
  EXPECT_EQ(rig.InputStep(1), 0x10B);
  EXPECT_EQ(rig.TimesLogged("CalBipADFineGain"), 3);
  EXPECT_EQ(rig.TimesLogged("CalUniADCoarseGain"), 1);
}

TEST(Jovark, ACoarseTrimAtItsEndPassesIfTheFineOneDoesTheRest) {
  PacedRig rig("JovarkKe");
  rig.SetRightCode(kInput, 0, 257);
  EXPECT_EQ(rig.InputStep(4), 0);
  EXPECT_EQ(rig.TimesLogged("ERROR: offsetCode OUT OF RANGE"), 1);
}

TEST(Jovark, TheJovarkKesFineWindowHalvesFromPassToPass) {
  sim::paced::Model model = test::PacedModel("JovarkKe");
  model.input.adjustments[0].trims[1].counts_per_code = -4;
  PacedRig rig(model);
  for (const auto& [counts_off, passes_outside] : {std::pair{0.25, 0}, {0.75, 1}, {1.5, 2}}) {
    rig.SetRightCode(kInput, 0, 128 + counts_off / 3);
    EXPECT_EQ(rig.InputStep(4), 0);
    // Each of the four searches bisects, and then takes one step, or twelve if it cannot settle.
    EXPECT_EQ(rig.TimesLogged("offsetCode="), 4 * (8 + 1) + 11 * passes_outside) << counts_off;
  }
}

TEST(Jovark, AnEstimateFromEqualReadingsFailsTheJovarkAsStep) {
  PacedRig rig("JovarkA");
  rig.fixed_reading = 32768;
  EXPECT_EQ(rig.InputStep(1), 0x10B);
  EXPECT_EQ(rig.TimesLogged("gainSlope="), 1);
  EXPECT_EQ(rig.OutputStep(1, 2), 0x60B);

  // The two references are the ends of the unipolar line. No sound board holds the same voltage in
  // both.
  rig.fixed_reading.reset();
  rig.eeprom().SetFloat(56, rig.eeprom().FloatAt(48));
  EXPECT_EQ(rig.InputStep(0), 13);
  EXPECT_EQ(rig.TimesLogged("CalUnipolarADGain"), 0);
}

TEST(Jovark, AnOffsetTrimWithoutEffectGivesNoEstimate) {
  for (const auto& [name, result] : {std::pair{"JovarkA", 0x20B}, {"JovarkKe", 0}}) {
    sim::paced::Model model = test::PacedModel(name);
    model.output.adjustments[0].trims[0].counts_per_code = 0;
    PacedRig rig(model);
    for (const unsigned adjustment : {0, 1}) rig.SetRightCode(kInput, adjustment, 128);
    EXPECT_EQ(rig.OutputStep(0, 2), result);
    // The JovarkKe walks from its lowest start instead.
    EXPECT_EQ(rig.TimesLogged("Initial offsetCode = 32\n"), result == 0 ? 1 : 0);
  }
}

TEST(Jovark, TheJovarkAsUnipolarSearchesFailWhenTheirPotIsTooCoarseToSettle) {
  for (const auto& [adjustment, search] :
       {std::pair{1, "CalUnipolarADGain"}, {0, "CalUniADCfineOffset"}}) {
    sim::paced::Model model = test::PacedModel("JovarkA");
    model.input.adjustments[adjustment].trims[0].counts_per_code = adjustment == 0 ? 1.0 : -8.0;
    PacedRig rig(model);
    rig.SetRightCode(kInput, adjustment, 128.5);
    EXPECT_EQ(rig.InputStep(1), 0x101) << search;
    EXPECT_EQ(rig.TimesLogged(search), 1);
  }
}

// A JovarkA run on seed 3 whose board `spoil` has spoilt. One that refuses the board must say that
// a reference is implausible, and store nothing.
struct SpoiltRun {
  bool refused;
  bool stated_success;
  bool right;    // Within its limit, judged by the board's truth.
  bool misread;  // The read that the board's read fault was armed for came.
};

SpoiltRun RunSpoilt(sim::Section section, const std::function<void(sim::Board&)>& spoil) {
  const host::Procedure& procedure = test::ProcedureOf("JovarkA", section);
  const auto board = test::ReadyBoard(procedure, /*seed=*/3);
  spoil(*board);
  const std::vector<std::uint8_t> before = board->Stored();
  const host::Report report = host::Calibrate(procedure, *board);
  EXPECT_TRUE(report.transcript.Clipped().empty());
  const bool refused = report.transcript.Said("A stored reference voltage is implausible.");
  const bool stated_success = test::StatedSuccess(procedure, report);
  EXPECT_FALSE(refused && stated_success);
  if (refused) {
    EXPECT_EQ(board->Stored(), before);
  }
  return {refused, stated_success, report.error_after <= report.limit,
          board->read_fault()->Happened()};
}

// Each reference must be one that its lines can be measured between: the reference of a range
// within the range's full scale and above its lower points, ground and the low reference (about
// 0.05 V); the low reference above 0 V and below the reference of each range, the lowest about
// 1.15 V. A board built with one just inside is calibrated right; one just outside is refused.
TEST(Jovark, TheJovarkATakesEachReferenceThatItsRangesCanMeasure) {
  const struct {
    unsigned reference;
    double volts;
    bool taken;
  } kEdges[] = {
      {1, 9.99, true}, {1, 10.0, false}, {2, 4.99, true},   {3, 2.5, false}, {2, -4.6, false},
      {4, 1.24, true}, {4, 0.06, true},  {4, 0.049, false}, {5, 0.01, true}, {5, 0.0545, true},
      {5, 0.06, true}, {5, 0.07, true},  {5, 0.1, true},    {5, 0.0, false}, {5, -0.05, false},
      {5, 1.14, true}, {5, 1.16, false},
  };
  for (const auto& [reference, volts, taken] : kEdges) {
    SCOPED_TRACE(testing::Message() << "reference " << reference << " at " << volts << " V");
    const SpoiltRun run = RunSpoilt(kInput, [&](sim::Board& board) {
      dynamic_cast<sim::paced::PacedBoard&>(board).SetReference(reference, volts);
    });
    EXPECT_EQ(run.refused, !taken);
    if (taken) {
      EXPECT_TRUE(run.stated_success && run.right);
    }
  }
}

// It reads its references afresh at each use, so one that its lines cannot be measured between
// fails the run there, whether it is stored so or misread once. One that they can is taken, right
// or not: the run has nothing to hold it against.
TEST(Jovark, TheJovarkATakesNoStoredReferenceThatItsRangesCannotMeasure) {
  // All five stored so. A quarter or three quarters of each lies within its range; a quarter more
  // or four times does not. The outputs are measured against the input, and take none of them.
  for (const auto& [ratio, refused] :
       {std::pair{4.0, true}, {0.25, false}, {1.25, true}, {0.75, false}}) {
    SCOPED_TRACE(ratio);
    const auto misstate = [ratio](sim::Board& board) { board.MisstateReferences(ratio); };
    EXPECT_EQ(RunSpoilt(kInput, misstate).refused, refused);
    const SpoiltRun output = RunSpoilt(kOutput, misstate);
    EXPECT_FALSE(output.refused);
    EXPECT_TRUE(output.stated_success && output.right);
  }

  // One misread of a reference's high word, at each of its reads in turn: an exponent bit, which
  // makes references 2 and 3 four times as high and the others a quarter, or the mantissa's second
  // bit (16 to 22 % high). Only the reads that go no further than the trace escape a refusal: the
  // one as the engine starts, and for the low reference the one that each of the four unipolar fine
  // offset searches logs. A quarter, and the low reference 16 % high, still lie within the ranges.
  const struct {
    unsigned reference;
    std::uint16_t flip;
    bool refused;
  } kMisreads[] = {
      {1, 0x0100, false}, {2, 0x0100, true},  {3, 0x0100, true}, {4, 0x0100, false},
      {5, 0x0100, false}, {1, 0x0020, true},  {2, 0x0020, true}, {3, 0x0020, true},
      {4, 0x0020, true},  {5, 0x0020, false},
  };
  for (const auto& [reference, flip, refused] : kMisreads) {
    SCOPED_TRACE(testing::Message() << "reference " << reference << ", flip " << flip);
    int refusals = 0;
    int reads = 0;
    for (;; ++reads) {
      const SpoiltRun run = RunSpoilt(kInput, [&](sim::Board& board) {
        board.read_fault()->Arm(49 + 2 * (reference - 1), flip, /*skip=*/reads);
      });
      if (!run.misread) break;
      refusals += run.refused;
    }
    const int trace_reads = reference == 5 ? 5 : 1;
    EXPECT_GT(reads, trace_reads);
    EXPECT_EQ(refusals, refused ? reads - trace_reads : 0);
  }
}

// Its acquisitions read as the script says, and mid-scale when that has run out.
class ScriptedRig : public PacedRig {
 public:
  using PacedRig::PacedRig;

  std::uint16_t Load16(std::uint32_t address) override {
    const std::size_t index = acquisitions() - 1;
    fixed_reading = 32768 + (index < counts_off.size() ? counts_off[index] : 0);
    return PacedRig::Load16(address);
  }

  std::vector<int> counts_off;
};

TEST(Jovark, AWalkThatGivesUpOnAWorseReadingGoesBackToTheCodeBefore) {
  for (const auto& [last, code] : {std::pair{9, "32"}, {2, "30"}}) {
    ScriptedRig rig("JovarkA");
    // The bisection ends at the bottom, and the walk alternates between 32 and 31.
    rig.counts_off = {5, 5, 5, 5, 5, 5, 5, 5, 5, -5, 5, -5, 5, -5, 5, -5, 5, -5, 5, last};
    rig.InputStep(0);
    EXPECT_THAT(rig.Log(), HasSubstr(std::string("Final DACcode=") + code + "\n"));
  }
}

TEST(Jovark, TheJovarkKesFineOffsetPassesWhenItsStepsAreSpent) {
  sim::paced::Model model = test::PacedModel("JovarkKe");
  model.output.adjustments[0].trims[1].counts_per_code = -8;
  PacedRig rig(model);
  rig.Run(kInput);
  rig.SetRightCode(kOutput, 0, 148);  // Half a step of the fine trim.
  EXPECT_EQ(rig.OutputStep(0, 0), 0);
  EXPECT_EQ(rig.TimesLogged("offsetCode="), 1 + 254);
}

}  // namespace
