// What the Vemrin and Jovark engines have in common.

#include <cmath>
#include <map>
#include <set>

#include "framework/updaters.h"
#include "platform/system/clock.h"
#include "platform/system/text.h"
#include "tests/pci_auto/paced_rig.h"

namespace sim::paced {
// GoogleTest finds this through the argument's namespace, so it must stay in sim::paced; failures
// then name the model instead of dumping its bytes.
void PrintTo(const Model& model, std::ostream* out) { *out << model.name; }
}  // namespace sim::paced

namespace {

using enum sim::Section;
using host::Verdict;
using test::PacedRig;
using test::Words;
using testing::ElementsAre;
using testing::IsEmpty;

// Runs its tests once per model of both families. The rig is built anew for each test, so what one
// test spoils in the EEPROM does not reach the next.
class PacedEngine : public testing::TestWithParam<sim::paced::Model> {
 protected:
  bool Is(std::string_view family) const { return GetParam().name.starts_with(family); }
  unsigned OutputRange() const { return Is("Vemrin") ? 1 : 0; }

  PacedRig rig_{GetParam()};
};

TEST_P(PacedEngine, EveryBoardTypeKeepsOneSectionRightWhileTheOtherIsCalibrated) {
  sim::paced::Model model = GetParam();
  for (const int type : GetParam().types) {
    SCOPED_TRACE(type);
    model.types = {type};
    PacedRig rig(model);
    // The runs may write only words 78 to 119; the references and the rest must come through four
    // runs unchanged.
    const Words references = rig.Eeprom(0, 77);
    const Words beyond = rig.Eeprom(120, 255);
    for (const sim::Section section : {kInput, kOutput, kInput, kOutput}) {
      const bool input_is_run = section == kInput;
      // Compared exactly and not within a tolerance: a run may not shift the other section's error
      // at all, even by an amount that stays within the limit.
      const double other = rig.WorstError(input_is_run ? kOutput : kInput);
      EXPECT_EQ(rig.Run(section).verdict, Verdict::kPass);
      EXPECT_EQ(rig.WorstError(input_is_run ? kOutput : kInput), other);
    }
    EXPECT_EQ(rig.Eeprom(0, 77), references);
    EXPECT_EQ(rig.Eeprom(120, 255), beyond);
  }
}

TEST_P(PacedEngine, AnAcquisitionThatNeverEndsIsTheLastOfItsRun) {
  for (const sim::Section section : {kInput, kOutput}) {
    // A sound run first tells how many acquisitions the section takes, so that the one that sticks
    // can be put at the start, in the middle and at the very last reading.
    PacedRig sound(GetParam());
    // The outputs are measured through the input, which must be right first; `earlier` keeps its
    // acquisitions out of the count.
    if (section == kOutput) sound.Run(kInput);
    const int earlier = sound.acquisitions();
    ASSERT_EQ(sound.Run(section).verdict, Verdict::kPass);
    const int count = sound.acquisitions() - earlier;
    // The last readings of a run may be ones whose value no search uses.
    for (const int before : {0, 3, count / 3, count / 2, count - 1}) {
      SCOPED_TRACE(testing::Message() << "after " << before << " of " << count);
      PacedRig rig(GetParam());
      if (section == kOutput) rig.Run(kInput);
      const Words stored = rig.Eeprom();
      rig.StickAfter(before);
      EXPECT_TRUE(rig.Run(section).transcript.Said("Cal did not converge!"));
      // That is `before` good readings and the stuck one: the engine must give up at once, without
      // a second try or another step.
      EXPECT_EQ(rig.acquisitions(), earlier + before + 1);
      EXPECT_EQ(rig.TimesLogged("ERROR: ReadADC - DAQ_ACTIVE still set."), 1);
      // The stuck acquisition is shut down with the same closing values as a good one.
      EXPECT_EQ(rig.Written(0x10).back(), 0);
      EXPECT_EQ(rig.Written(0x12).back(), 0x11);
      EXPECT_EQ(rig.Eeprom(), stored);
    }
  }
}

TEST_P(PacedEngine, AnAbandonedStepTellsItsPlace) {
  rig_.StickAfter(0);
  // Step 3 has the identifier 5 on some Vemrin models, and the kind 2 on the others.
  const bool by_range = Is("VemrinA") || Is("VemrinC") || Is("VemrinD");
  // The low byte is the reason, here 11, and what lies above it identifies the step.
  EXPECT_EQ(rig_.InputStep(3), Is("Jovark") ? 0x30B : by_range ? 0x50B : 0x20B);
  // For outputs the identifier is 4 * output + range, so output 1 gives 4 with range 0 and 5 with
  // range 1.
  EXPECT_EQ(rig_.OutputStep(1, OutputRange()), Is("Jovark") ? 0x40B : 0x50B);
}

TEST_P(PacedEngine, AReferenceThatIsNoNumberFailsTheStepsThatComputeWithIt) {
  rig_.Run(kInput);
  // The JovarkA knows its references' nominal voltages, and says so.
  const int reason = Is("JovarkA") ? 13 : 11;
  for (const float reference : {NAN, INFINITY}) {
    for (unsigned word = 48; word < 68; word += 2) rig_.eeprom().SetFloat(word, reference);
    EXPECT_EQ(rig_.InputStep(2) & 0xFF, reason);
    EXPECT_EQ(rig_.InputStep(3) & 0xFF, reason);
    // The outputs are measured against the input and compute with no reference, so the same EEPROM
    // that fails the input steps does not stop them.
    EXPECT_EQ(rig_.OutputStep(0, OutputRange()), 0);
  }
}

TEST_P(PacedEngine, AStepBeyondTheTablesFailsWithoutTouchingTheBoard) {
  rig_.WithEngine([&](dqPCIBoardCal& engine) {
    // The input has steps 0 to 4. The number goes into the result whole: 0x101 gives 0x10100 +
    // 0x0B, where a number cut to one byte would pass for step 1.
    EXPECT_EQ(engine.DoADCal(5), 0x50B);
    EXPECT_EQ(engine.DoADCal(0x101), 0x1010B);
    EXPECT_EQ(engine.DoDACCal(2, 1), 0x90B);
    EXPECT_STREQ(engine.ADRangeName(5), "");
    engine.SetADCoefficient(30, 0);
    engine.SetDACCoefficient(16, 0);
    // Checked while the engine still lives, because its destructor writes to the board.
    EXPECT_THAT(rig_.writes, IsEmpty());
  });
}

TEST_P(PacedEngine, AWordThatDoesNotHoldFailsTheInputsStore) {
  rig_.eeprom().SetWord(81, 0x7777);
  rig_.eeprom().StickWord(81);
  const host::Report report = rig_.Run(kInput);
  EXPECT_TRUE(report.transcript.Said("Error in writing cal factors to NvRAM."));
  EXPECT_FALSE(report.transcript.Said("Calibration Complete"));
  // A word that no store has reached still reads 0x8080, which would show that the store stopped
  // at the failure.
  EXPECT_NE(rig_.eeprom().word(83), 0x8080);  // The other words were still written.
}

TEST_P(PacedEngine, AWordThatDoesNotHoldFailsTheOutputsStore) {
  // Two records an output on the Vemrin boards, one on the JovarkKo and four on the other Jovark.
  const unsigned first = Is("Vemrin") ? 112 : 94;
  // With two outputs and two words a record, words 112 to 119 are 2 * 2 * 2, words 94 to 97 are 2
  // * 1 * 2, and words 94 to 109 are 2 * 4 * 2.
  const unsigned last = Is("Vemrin") ? 119 : Is("JovarkKo") ? 97 : 109;
  for (const unsigned word : {first, last}) {
    SCOPED_TRACE(word);
    PacedRig rig(GetParam());
    rig.Run(kInput);
    rig.eeprom().SetWord(word, 0x4444);  // Codes that a trim may start from, but none ends at.
    rig.eeprom().StickWord(word);
    const host::Report report = rig.Run(kOutput);
    EXPECT_NE(report.verdict, Verdict::kPass);
    EXPECT_TRUE(report.transcript.Said("Error in writing cal factors to NvRAM."));
    EXPECT_FALSE(report.transcript.Said("Calibration Complete"));
  }
}

TEST_P(PacedEngine, AReferenceFileLosesItsFirstValue) {
  rig_.Run(kInput);
  const test::RegisteredFile<dqVRefUpdater> file(test::CountingFile("Reference Voltages", 1, 10));
  Words expected = rig_.Eeprom();
  // The file counts from 1 to 10 and its first value is dropped, so reference 1 gets 2.0, whose
  // high half is 0x4000, and reference 9 gets 10.0, or 0x4120. The low halves of these floats are
  // zero, and the low half is stored first.
  const Words high_halves = {0x4000, 0x4040, 0x4080, 0x40A0, 0x40C0,
                             0x40E0, 0x4100, 0x4110, 0x4120};
  // Values for references that the model lacks must not be stored: the words after these keep what
  // they had.
  const std::size_t count = Is("Jovark") ? 5 : GetParam().multiplexer.references.size() > 1 ? 9 : 1;
  for (std::size_t i = 0; i < count; ++i) {
    expected[48 + 2 * i] = 0;
    expected[49 + 2 * i] = high_halves[i];
  }
  rig_.ApplyFiles(kOutput);
  EXPECT_EQ(rig_.Eeprom(), expected);
}

TEST_P(PacedEngine, AFileWhoseValuesDoNotHoldEndsTheRunBeforeAnythingMoreIsWritten) {
  const unsigned first_output_word = Is("Vemrin") ? 112 : 94;
  for (const bool output_file : {false, true}) {
    SCOPED_TRACE(output_file ? "output codes" : "references");
    PacedRig rig(GetParam());
    rig.Run(kInput);
    const unsigned word = output_file ? first_output_word : 48;  // Reference 1 on every model.
    rig.eeprom().SetWord(word, 0x1234);
    rig.eeprom().StickWord(word);
    const Words before = rig.Eeprom();
    const test::RegisteredFile<dqDACUpdater> codes(
        output_file ? test::CountingFile("DAC Coefficients", 0x4040, 16) : "");
    const test::RegisteredFile<dqVRefUpdater> references(
        test::CountingFile("Reference Voltages", 1, 10));
    const host::Report report = rig.Run(kOutput);
    EXPECT_TRUE(report.transcript.Said("Error in writing cal factors to NvRAM."));
    EXPECT_FALSE(report.transcript.Said("Calibration Complete"));
    // The run must end while the files are applied, before the first output step.
    EXPECT_FALSE(report.transcript.Said("Calibrating DAC"));
    // The references come after the output codes, which no step or store has overwritten.
    const unsigned untouched = output_file ? 48 : first_output_word;
    EXPECT_EQ(rig.Eeprom(untouched, untouched + 15),
              Words(&before[untouched], &before[untouched + 16]));
    EXPECT_NE(rig.Eeprom(word + 1, word + 1)[0], before[word + 1]);  // The file was written.
  }
}

TEST_P(PacedEngine, NothingOfAShortFileIsStoredEvenByARunThatPasses) {
  PacedRig without_files(GetParam());
  for (const sim::Section section : {kInput, kOutput}) without_files.Run(section);

  // Each file is too short for its set: 7 input codes, 3 output codes, and a reference file that
  // is empty once its first value is dropped.
  const test::RegisteredFile<dqADCUpdater> input(test::CountingFile("ADC Coefficients", 0x7170, 7));
  const test::RegisteredFile<dqDACUpdater> output(
      test::CountingFile("DAC Coefficients", 0x7170, 3));
  const test::RegisteredFile<dqVRefUpdater> references(
      test::CountingFile("Reference Voltages", 1, 1));
  for (const sim::Section section : {kInput, kOutput}) {
    EXPECT_EQ(rig_.Run(section).verdict, Verdict::kPass);
  }
  EXPECT_EQ(rig_.Eeprom(), without_files.Eeprom());

  // Nor does the engine keep the values for some later store.
  if (Is("JovarkKo")) return;  // Its files go through the JovarkKe's engine.
  // The files are still registered, so both updates read them again and refuse. The stores that
  // follow would bring out any value kept from a refused file.
  rig_.WithEngine([&](dqPCIBoardCal& engine) {
    EXPECT_FALSE(engine.ApplyADCUpdate());
    EXPECT_FALSE(engine.ApplyDACUpdate());
    engine.StoreADCCoefficients();
    engine.StoreDACCoefficients();
  });
  // The files' first value as it stands, with its bytes swapped as the outputs store it, and with
  // only its high byte beside 0x80.
  EXPECT_THAT(rig_.Eeprom(), testing::Each(testing::Not(testing::AnyOf(0x7170, 0x7071, 0x7180))));
}

INSTANTIATE_TEST_SUITE_P(, PacedEngine, testing::ValuesIn(sim::paced::Models()),
                         [](const auto& info) { return info.param.name; });

// Reads once, and returns the milliseconds that it took.
double TimeReading(PacedRig& rig, unsigned samples, std::int32_t rate = 0) {
  std::chrono::duration<double, std::milli> time{};
  rig.WithEngine([&](dqPCIBoardCal& engine) {
    if (rate != 0) engine.rate = rate;
    const auto start = sys::Use<sys::Clock>().Elapsed();
    engine.ReadADC(samples);
    time = sys::Use<sys::Clock>().Elapsed() - start;
  });
  rig.writes.pop_back();  // The engine's destructor.
  return time.count();
}

TEST(PacedAcquisition, WritesTheRegistersInOrder) {
  using Writes = std::vector<PacedRig::Write>;
  PacedRig vemrin("VemrinG");
  // The 10,000 samples asked for are cut to 8192. At 0.02 ms each they take 163.84 ms, and with
  // 20.8 ms of fixed waits the reading lasts 184.64 ms.
  EXPECT_NEAR(TimeReading(vemrin, 10000), 0.8 + 10 + 10 + 8192 * 0.02, 0.05);
  // The whole list is compared, so an added, missing or moved write fails. The two models differ
  // in order: the VemrinG gets its count and divider before 0x10 is set to 0x1015, the JovarkKe
  // after. Both set bit 15 of 0x10 in a later write, and both end with the same closing writes.
  EXPECT_EQ(vemrin.writes, (Writes{{0x10, 0},
                                   {0x12, 1},
                                   {0x02, 0x8401},
                                   {0x04, 0xFF78},
                                   {0x26, 0},
                                   {0x2A, 0},
                                   {0x1E, 8192},
                                   {0x20, 0},
                                   {0x16, 30},
                                   {0x18, 0},
                                   {0x10, 0x1015},
                                   {0x12, 1},
                                   {0x10, 0x9015},
                                   {0x12, 0x241},
                                   {0x22, 0x400},
                                   {0x10, 0},
                                   {0x12, 0x11},
                                   {0x2A, 0}}));
  PacedRig jovark("JovarkKe");
  // Asked for one sample, this engine still takes its own 2000, and waits 40 ms for them besides
  // 130.7 ms of fixed waits.
  EXPECT_NEAR(TimeReading(jovark, 1), 0.7 + 100 + 10 + 20 + 2000 * 0.02, 0.05);
  EXPECT_EQ(jovark.writes, (Writes{{0x10, 0},
                                   {0x12, 0x11},
                                   {0x02, 0xA000},
                                   {0x04, 0xFF7C},
                                   {0x26, 0},
                                   {0x2A, 0},
                                   {0x10, 0x1015},
                                   {0x12, 0x2011},
                                   {0x1E, 2000},
                                   {0x20, 0},
                                   {0x16, 397},
                                   {0x18, 0},
                                   {0x10, 0x9015},
                                   {0x12, 0x2051},
                                   {0x22, 0x400},
                                   {0x10, 0},
                                   {0x12, 0x11},
                                   {0x2A, 0}}));
}

TEST(PacedAcquisition, EachModelHasItsRateAndCount) {
  // The divider plus 3, times the rate, is 40,000,000 on the JovarkKe (160,000 * 250) and
  // 20,000,000 on the JovarkA (400 * 50,000). A rate of 0 leaves the engine's own in place.
  const struct {
    const char* model;
    std::int32_t rate;
    std::uint32_t divider;
    std::uint16_t samples;
  } cases[] = {
      {"VemrinA", 0, 397, 1000},  {"VemrinB", 0, 397, 8000},        {"VemrinE", 0, 157, 8000},
      {"VemrinF", 0, 117, 8000},  {"VemrinC", 10'000'000, 1, 1000}, {"JovarkA", 50'000, 397, 1000},
      {"JovarkKo", 0, 397, 2000}, {"JovarkKe", 250, 159'997, 2000},
  };
  for (const auto& [model, rate, divider, samples] : cases) {
    SCOPED_TRACE(model);
    PacedRig rig(model);
    TimeReading(rig, 8000, rate);
    // The divider is split over two registers. 159,997 is 0x270FD, so 0x16 gets 0x70FD and 0x18
    // gets 2; the other dividers fit in the low half.
    EXPECT_THAT(rig.Written(0x16), ElementsAre(divider & 0xFFFF));
    EXPECT_THAT(rig.Written(0x18), ElementsAre(divider >> 16));
    EXPECT_THAT(rig.Written(0x1E), ElementsAre(samples));
  }
}

struct NodeFrequency {
  const char* model;
  sim::Section section;
  std::int32_t frequency;
  std::uint16_t divider;
};

void PrintTo(const NodeFrequency& use, std::ostream* out) {
  *out << use.model << " " << host::SectionName(use.section) << " at " << use.frequency;
}

using NodeFrequencies = testing::TestWithParam<NodeFrequency>;

TEST_P(NodeFrequencies, OnlyAPositiveOneReplacesTheEnginesRate) {
  const auto& [model, section, frequency, divider] = GetParam();
  PacedRig rig(model);
  // Done before the frequency is set, so the output cases start from an input that was calibrated
  // at the engine's own rate.
  rig.Run(kInput);
  rig.node().CalFreqList() = {frequency};
  rig.node().SetCalFreq(frequency);
  EXPECT_EQ(rig.Run(section).verdict, Verdict::kPass);
  EXPECT_EQ(rig.Written(0x16).back(), divider);
}

// 0 and -1 must leave the default divider, 397 or, on the VemrinE, 157. A rate of 50,000 gives
// 40,000,000 / 50,000 - 3 = 797 on the three models.
INSTANTIATE_TEST_SUITE_P(, NodeFrequencies,
                         testing::Values(NodeFrequency{"JovarkKe", kInput, 0, 397},
                                         NodeFrequency{"JovarkKe", kOutput, -1, 397},
                                         NodeFrequency{"JovarkKo", kInput, -1, 397},
                                         NodeFrequency{"JovarkKo", kOutput, 0, 397},
                                         NodeFrequency{"JovarkKe", kInput, 50'000, 797},
                                         NodeFrequency{"JovarkKe", kOutput, 50'000, 797},
                                         NodeFrequency{"JovarkKo", kInput, 50'000, 797},
                                         NodeFrequency{"JovarkKo", kOutput, 50'000, 797},
                                         NodeFrequency{"VemrinE", kInput, -1, 157},
                                         NodeFrequency{"VemrinE", kInput, 50'000, 797}));

// Notes how long the board was left to settle before each reading. The simulated circuits settle at
// once, so nothing else would miss a wait.
class SettlingRig : public PacedRig {
 public:
  using PacedRig::PacedRig;

  // Measures the pause before each write, to whatever register. The pause before a reading's first
  // write is kept, and filed only at the write to 0x1E, which brings the sample count.
  void Store16(std::uint32_t address, std::uint16_t value) override {
    const auto now = sys::Use<sys::Clock>().Elapsed();
    const std::chrono::duration<double, std::milli> quiet = now - std::exchange(last_write_, now);
    // A reading starts with the only write to 0x10 that follows a look at the status.
    if (std::exchange(status_read_, false) && address == kRegisters + 0x10)
      settled_ = quiet.count();
    // The log's length marks which search is running: its heading is already in the log, and the
    // headings of later searches lie beyond.
    if (address == kRegisters + 0x1E) readings_.push_back({LogSize(), settled_, value});
    PacedRig::Store16(address, value);
  }
  std::uint16_t Load16(std::uint32_t address) override {
    // Another 16-bit read clears the flag, and so does any write through Store16(), so only a
    // write that directly follows a look at the status can start a reading.
    status_read_ = address == kRegisters;
    return PacedRig::Load16(address);
  }

  // By search, its kinds of reading in the order of their first use, as "milliseconds/samples".
  std::map<std::string, std::string> ReadingsBySearch() const {
    const std::string log = Log();
    std::map<std::string, std::string> searches;
    for (const auto& [log_size, settled, samples] : readings_) {
      // The last "::Cal" up to that point heads the search that took the reading. Adding 2 skips
      // the colons, and the name runs to the end of the line.
      const std::size_t name = log.rfind("::Cal", log_size) + 2;
      std::string& kinds = searches[log.substr(name, log.find('\n', name) - name)];
      // Rounded to whole milliseconds. The leading space keeps "0/1000" from being found inside
      // "50/1000"; the one in front is taken off at the end.
      const std::string kind = sys::Format(" %.0f/%d", settled, samples);
      if (kinds.find(kind) == kinds.npos) kinds += kind;
    }
    for (auto& [search, kinds] : searches) kinds.erase(0, 1);
    return searches;
  }

 private:
  struct Reading {
    std::size_t log_size;
    double settled;
    int samples;
  };

  std::vector<Reading> readings_;
  std::chrono::nanoseconds last_write_{};
  bool status_read_ = false;
  double settled_ = 0;
};

TEST(PacedEngines, EachSearchLetsTheBoardSettleBeforeItsReadings) {
  // Only the searches named here are checked. "50/1000 0/1000 50/8000" means that the search first
  // took 1000 samples after 50 ms, later 1000 without a wait, and then 8000 after 50 ms. A kind
  // that comes again is not repeated.
  const std::map<std::string, std::map<std::string, std::string>> models = {
      {"VemrinC",
       {{"CalBipADCoarseOffset", "10/1000"},
        {"CalBipADFineOffset", "50/1000"},
        {"CalBipADCoarseGain", "10/1000"},
        {"CalBipADFineGain", "50/1000"},
        {"CalDACCoarseGain", "5/1000"}}},
      {"VemrinF",
       {{"CalADPreCoarseOffset", "50/1000 50/8000"},
        {"CalADCoarseGain", "50/1000 0/1000 50/8000"},
        {"CalDAFineGain", "50/1000 50/8000"}}},
      {"VemrinG", {{"CalADCoarseGain", "50/8000 0/8000"}, {"CalDAFineOffset", "10/8000 50/8000"}}},
      {"JovarkA",
       {{"CalBipolarADOffset", "1/1000 0/1000"},
        {"CalBipolarADGain", "0/1000"},
        {"CalUnipolarADOffset", "1/1000 0/1000"},
        {"CalDACFineGain", "5/1000"}}},
      {"JovarkKe",
       {{"CalBipADCoarseOffset", "10/2000"},
        {"CalBipADFineGain", "0/2000 10/2000"},
        {"CalUniADCoarseOffset", "50/2000"},
        {"CalUniADFineOffset", "10/2000 50/2000"},
        {"CalUniADCoarseGain", "1/2000 50/2000 20/2000"},
        {"CalUniADFineGain", "1/2000 100/2000 50/2000"},
        {"CalDACCoarseGain", "5/2000 15/2000"},
        {"CalBipDACFineOffset", "10/2000"}}},
      {"JovarkKo", {{"CalDACFineGain", "15/2000"}, {"CalBipDACCoarseOffset", "10/2000"}}},
  };
  for (const auto& [model, searches] : models) {
    SettlingRig rig(model);
    for (const sim::Section section : {kInput, kOutput}) rig.Run(section);
    auto found = rig.ReadingsBySearch();
    for (const auto& [search, readings] : searches) {
      // A search that did not run gives an empty string here, which fails the comparison.
      EXPECT_EQ(found[search], readings) << model << ' ' << search;
    }
  }
}

TEST(PacedEngines, WriteTheRangesAndPointsOfAnOutputStep) {
  // The codes stand in rising order because they are compared with a set, which drops order and
  // repeats. The input controls stand as they are written, repeats included.
  const struct {
    const char* model;
    unsigned range;
    std::uint16_t output_control;
    Words input_controls;
    Words codes;
  } cases[] = {
      {"VemrinC", 1, 0x080, {0x0000}, {0x200, 0x800, 0xE00}},
      {"VemrinD", 1, 0x080, {0x0000}, {0x2000, 0x8000, 0xFF00}},
      {"VemrinB", 1, 0x08A, {0x1000, 0x1900}, {0x8000, 0xFFE0}},
      {"VemrinF", 3, 0x08A, {0x1000, 0x1900}, {0, 0xFFE0}},
      {"VemrinG", 1, 0x080, {0x1000}, {0x800, 0xFF8}},
      {"JovarkA", 3, 0x48F, {0x1800, 0x1300, 0x1800, 0x1300, 0x1800}, {0, 0x100A, 0xF00A}},
      {"JovarkKe", 1, 0x485, {0x1000, 0x1200, 0x1000, 0x1200, 0x1000}, {0x4100, 0x8000, 0xBFEC}},
      {"JovarkKo",
       0,
       0x485,
       {0x1000, 0x1200, 0x1000, 0x1200, 0x1000},
       {0x3333, 0x4014, 0x8000, 0xBFEC, 0xCCCC}},
  };
  for (const auto& [model, range, output_control, input_controls, codes] : cases) {
    SCOPED_TRACE(model);
    PacedRig rig(model);
    rig.Run(kInput);
    EXPECT_EQ(rig.OutputStep(1, range), 0);
    EXPECT_THAT(rig.Written(0x52), ElementsAre(output_control));
    EXPECT_EQ(rig.Written(0x28), input_controls);
    const Words written = rig.Written(0x72);
    EXPECT_THAT(std::set(written.begin(), written.end()), testing::ElementsAreArray(codes));
    // This write comes from the engine's destructor, after the step has ended.
    EXPECT_EQ(rig.writes.back(), PacedRig::Write(0x14, 0));
  }
}

TEST(PacedEngines, EachSearchHasItsOwnReasonsForTheEndsOfItsTrim) {
  // Each search has one reason for the top and a neighbouring one for the bottom, but not in a
  // fixed order: 0x802 and 0x803 are top and bottom for one, 0x507 and 0x506 for another. The part
  // above the low byte identifies the step.
  const struct {
    const char* model;
    sim::Section section;
    unsigned step;  // Or the range of output 1.
    unsigned adjustment;
    std::int32_t at_top;
    std::int32_t at_bottom;
    const char* logged = "";
  } cases[] = {
      {"VemrinC", kInput, 4, 0, 0x802, 0x803, "ERROR: offsetCode OUT OF RANGE"},
      {"VemrinA", kInput, 2, 1, 0x204, 0x205, "ERROR: gainCode OUT OF RANGE"},
      {"VemrinA", kOutput, 1, 0, 0x507, 0x506, "CalBipolarDACCoarseOffset FAILED!!!"},
      {"VemrinC", kOutput, 1, 1, 0x504, 0x505, "CalDACCoarseGain FAILED!!!"},
      {"VemrinD", kOutput, 1, 1, 0x504, 0x505, "CalDACCoarseGain FAILED!!!"},
      {"VemrinF", kInput, 0, 1, 0x102, 0x103, "ERROR: PostCoarseOffset OUT OF RANGE"},
      {"VemrinF", kInput, 2, 2, 0x304, 0x305, "ERROR: CoarseGainCode OUT OF RANGE"},
      {"VemrinG", kInput, 3, 3, 0x206, 0x207, "ERROR: UniCoarseOffset OUT OF RANGE"},
      {"VemrinG", kOutput, 3, 1, 0x702, 0x703, "ERROR: Coarse Gain OUT OF RANGE"},
      {"VemrinB", kOutput, 1, 1, 0x504, 0x505, "ERROR: Fine Gain OUT OF RANGE"},
      {"JovarkA", kInput, 2, 0, 0x202, 0x203, "FAILURE: adTarget=32768 vs adCount(code="},
      {"JovarkA", kInput, 1, 1, 0x104, 0x105, "FAILURE: targetSlope=3276.8 vs gainSlope(code="},
      {"JovarkA", kOutput, 1, 0, 0x507, 0x506, "CalBipolarDACCourseOffset FAILED!!!"},
      {"JovarkA", kOutput, 3, 1, 0x704, 0x705, "CalDACCourseGain FAILED!!!"},
      {"JovarkKe", kInput, 2, 0, 0x202, 0x203, "dqCalJovarkKe::CalBipADFineOffset"},
      {"JovarkKe", kInput, 0, 0, 0x007, 0x006, "ERROR: offsetCode OUT OF RANGE"},
      {"JovarkKe", kInput, 0, 1, 0x008, 0x009, "       targetSpread = "},
      {"JovarkKe", kOutput, 0, 0, 0x403, 0x402},
      {"JovarkKe", kOutput, 2, 0, 0x607, 0x606},
      {"JovarkKo", kOutput, 0, 0, 0x402, 0x403},
      {"JovarkKo", kOutput, 0, 1, 0x404, 0x405},
  };
  for (const auto& [model, section, step, adjustment, at_top, at_bottom, logged] : cases) {
    SCOPED_TRACE(testing::Message() << model << ' ' << std::hex << at_top);
    PacedRig rig(model);
    if (section == kOutput) rig.Run(kInput);
    // A trim has the codes 0 to 255. With the right one at 330 or -75, the search must run to the
    // nearer end and fail with that end's reason.
    for (const auto& [code, result] : {std::pair{330, at_top}, {-75, at_bottom}}) {
      rig.SetRightCode(section, adjustment, code);
      EXPECT_EQ(section == kInput ? rig.InputStep(step) : rig.OutputStep(1, step), result);
      EXPECT_THAT(rig.Log(), testing::HasSubstr(logged));
    }
  }
}

TEST(PacedEngines, AFineTrimThatCannotTakeOutTheRestHasItsOwnReasons) {
  // With a coarse step of 10 counts and the right code at 128.3, code 128 leaves 0.3 * 10 = 3
  // counts. The coarse search accepts that, and the fine trim would have to take it out.
  const struct {
    const char* model;
    sim::Section section;
    unsigned step;  // Or the range of output 1.
    unsigned adjustment;
    double coarse_step;  // 0.3 of it lies inside the coarse window, and outside the fine one.
    std::int32_t at_top;
    std::int32_t at_bottom;
  } cases[] = {
      {"JovarkKe", kInput, 0, 0, -10, 0x006, 0x007},
      {"JovarkKe", kInput, 0, 1, -10, 0x008, 0x009},
      {"JovarkKe", kOutput, 0, 0, -10, 0x403, 0x402},
      {"JovarkKe", kOutput, 2, 0, -3.6, 0x607, 0x606},
      {"JovarkKo", kOutput, 0, 0, -10, 0x402, 0x403},
      {"JovarkA", kOutput, 0, 0, -1.8, 0x403, 0x402},
      {"JovarkA", kOutput, 2, 0, -3.6, 0x607, 0x606},
  };
  for (const auto& [name, section, step, adjustment, coarse_step, at_top, at_bottom] : cases) {
    SCOPED_TRACE(testing::Message() << name << ' ' << std::hex << at_top);
    sim::paced::Model model = test::PacedModel(name);
    auto& trims = (section == kInput ? model.input : model.output).adjustments[adjustment].trims;
    trims[0].counts_per_code = coarse_step;
    // The fine trim is left without effect, so the rest stays and the fine search runs to an end.
    trims[1].counts_per_code = 0;
    PacedRig rig(model);
    // Puts the input right at the middle code without a run, so the outputs are measured against a
    // sound input. In the input rows, the loop below then moves the adjustment under test.
    for (const unsigned each : {0, 1}) rig.SetRightCode(kInput, each, 128);
    for (const auto& [code, result] : {std::pair{128.3, at_top}, {127.7, at_bottom}}) {
      rig.SetRightCode(section, adjustment, code);
      EXPECT_EQ(section == kInput ? rig.InputStep(step) : rig.OutputStep(1, step), result);
    }
  }
}

TEST(PacedEngines, AReadingThatIsAlwaysOnTargetTakesABisectionToItsOwnEnd) {
  // 32768 is the middle of 16 bits and 2048 that of 12. The reading stays the same whatever code
  // the search loads, so equality must count as one side at each halving. That leads to one end of
  // the trim, and the step fails instead of passing on a board that does not respond.
  const struct {
    const char* model;
    sim::Section section;
    unsigned step;
    std::uint16_t reading;
    std::int32_t result;
  } cases[] = {{"VemrinC", kOutput, 1, 32768, 0x507},
               {"VemrinF", kInput, 0, 32768, 0x102},
               {"VemrinG", kInput, 0, 2048, 0x102},
               {"JovarkKe", kInput, 4, 32768, 0x403}};
  for (const auto& [model, section, step, reading, result] : cases) {
    PacedRig rig(model);
    rig.fixed_reading = reading;
    EXPECT_EQ(section == kInput ? rig.InputStep(step) : rig.OutputStep(1, step), result) << model;
  }
}

}  // namespace
