/*
 * Runs whole calibrations and single steps of the Vemrin models on a simulated board and checks
 * result codes, EEPROM words, register writes and the log. The tests treat the models as two
 * groups: A, C and D have codes by range, while B, E, F and G have pre-gain and post-gain steps. A
 * typical test builds a PacedRig, changes its EEPROM or the right codes of its simulated trims,
 * runs a step or reaches the engine through WithEngine, and reads the outcome back. Input codes
 * start at word 80 and output codes at word 112.
 */
#include <set>

#include "framework/updaters.h"
#include "pci_auto/vemrin/vemrin_cal.h"
#include "tests/pci_auto/paced_rig.h"

namespace {

using enum sim::Section;
using host::Verdict;
using test::PacedRig;
using test::Words;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Vemrin, AnOutputFileLeavesTheCodesOfOutputOneAlone) {
  const test::RegisteredFile<dqDACUpdater> file("DAC Coefficients\n0x1122\n0x3344\n0x5566\n0x7788");
  for (const char* model : {"VemrinA", "VemrinF", "VemrinG"}) {
    SCOPED_TRACE(model);
    PacedRig rig(model);
    // Fills the words of output 1 with a marker, so that any write to them would show.
    for (unsigned word = 116; word < 120; ++word) rig.eeprom().SetWord(word, 0x7172);
    EXPECT_EQ(rig.Run(kInput).verdict, Verdict::kPass);
    // The file's words are regrouped by byte: 0x1122 and 0x3344 become 0x2244 from their low bytes
    // and 0x1133 from their high bytes.
    EXPECT_THAT(rig.Eeprom(112, 119),
                ElementsAre(0x2244, 0x1133, 0x6688, 0x5577, 0x7172, 0x7172, 0x7172, 0x7172));
    // The store that ends an output run writes both outputs.
    rig.Run(kOutput);
    EXPECT_THAT(rig.Eeprom(116, 119), Each(testing::Ne(0x7172)));
  }
}

TEST(Vemrin, OnlyTheModelsWithCodesByRangeTakeAnInputFile) {
  const test::RegisteredFile<dqADCUpdater> file(test::CountingFile("ADC Coefficients", 0x7000, 30));
  PacedRig by_range("VemrinC");
  // Flaws that the coarse offset takes out even with the file's fine code on the trim.
  by_range.SetRightCode(kInput, 0, 128);
  by_range.ApplyFiles(kInput);
  // Thirty words counting up from 0x7000 fill 80 to 109 and end with 0x701D. The neighbours on
  // both sides hold mid-scale, which shows that the file does not spill over.
  EXPECT_THAT(by_range.Eeprom(79, 81), ElementsAre(0x8080, 0x7000, 0x7001));
  EXPECT_THAT(by_range.Eeprom(109, 110), ElementsAre(0x701D, 0x8080));

  for (const char* model : {"VemrinB", "VemrinE", "VemrinF", "VemrinG"}) {
    PacedRig rig(model);
    rig.Run(kInput);
    const Words stored = rig.Eeprom();
    // Returning false is not enough: the comparison below also requires that the refused update
    // left the EEPROM as it was.
    rig.WithEngine([](dqPCIBoardCal& engine) { EXPECT_FALSE(engine.ApplyADCUpdate()); });
    EXPECT_EQ(rig.Eeprom(), stored) << model;
  }
}

TEST(Vemrin, ARunStoresMidScaleForTheRangesThatItDidNotCalibrate) {
  PacedRig rig("VemrinA");
  // The marker tells written words from untouched ones. The input run turns 84 to 87 into
  // mid-scale and leaves 110 to 119 alone; 114 and 115 change only with the output run.
  for (unsigned word = 80; word < 120; ++word) rig.eeprom().SetWord(word, 0x7172);
  rig.Run(kInput);
  EXPECT_THAT(rig.Eeprom(84, 87), Each(0x8080));
  EXPECT_THAT(rig.Eeprom(110, 119), Each(0x7172));
  rig.Run(kOutput);
  EXPECT_THAT(rig.Eeprom(114, 115), Each(0x8080));
}

// Notes the commands on the EEPROM's lines: a start bit, two opcode bits and the address.
class EepromRig : public PacedRig {
 public:
  using PacedRig::PacedRig;

  void Store32(std::uint32_t address, std::uint32_t value) override {
    constexpr std::uint32_t kClock = 1 << 24;
    constexpr std::uint32_t kSelect = 1 << 25;
    // Releasing the select starts a new frame. Zeros clocked before the start bit leave frame_ at
    // 0, so they do not count.
    if ((value & kSelect) == 0) frame_ = 0;
    // After eleven bits the start bit stands at 0x400 and shifting stops, so the data bits that
    // follow are not taken for a command.
    if ((value & kClock) != 0 && frame_ < 0x400) {
      frame_ = frame_ << 1 | (value >> 26 & 1);
      // Frames with opcode 00, such as write enable and disable, stay below 0x500 and are left
      // out. 0x5xx is a write and 0x6xx a read: 0x550 writes word 0x50, which is 80.
      if (frame_ >= 0x500) reads_and_writes.push_back(frame_);
    }
    PacedRig::Store32(address, value);
  }

  Words reads_and_writes;

 private:
  std::uint16_t frame_ = 0;
};

TEST(Vemrin, ThePrePostModelsReadEachWordBackBeforeTheyWriteTheNext) {
  EepromRig rig("VemrinF");
  rig.eeprom().SetWord(80, 0);
  rig.eeprom().StickWord(80);
  rig.WithEngine([&](dqPCIBoardCal& engine) {
    // Forgets the commands sent while the engine was set up, so the list begins with the store.
    rig.reads_and_writes.clear();
    // The stuck word 80 neither fails the store nor ends it: the result is 0 and words 81 to 83
    // still follow.
    EXPECT_EQ(engine.StoreADCCoefficients(), 0);
  });
  EXPECT_THAT(rig.reads_and_writes,
              ElementsAre(0x550, 0x650, 0x551, 0x651, 0x552, 0x652, 0x553, 0x653));
}

TEST(Vemrin, AVemrinBLeavesNothingBehindForTheNextModel) {
  for (const char* model : {"VemrinB", "VemrinG", "VemrinB", "VemrinE", "VemrinF"}) {
    // Each pass builds a new rig, so only state that outlives a rig and its engine could disturb
    // the next model.
    PacedRig rig(model);
    rig.Run(kInput);
    EXPECT_EQ(rig.Run(kOutput).verdict, Verdict::kPass) << model;
  }
}

TEST(Vemrin, TheDialogNamesEachStep) {
  EXPECT_TRUE(
      PacedRig("VemrinC").Run(kInput).transcript.Said("Calibrating +/-0.05 Volt Range...."));
  EXPECT_TRUE(PacedRig("VemrinG").Run(kInput).transcript.Said("Calibrating Pre-Gain Offset....."));
}

TEST(Vemrin, TheStepsThatAreNotRunHaveNoSearch) {
  PacedRig by_range("VemrinD");
  // A step without a search returns either 0 or a code, here 11 and, for the output, 0x20B = 0x200
  // + 11. The acquisition counts show that neither kind takes a measurement.
  EXPECT_EQ(by_range.InputStep(0), 11);
  EXPECT_EQ(by_range.OutputStep(0, 3), 0);
  EXPECT_EQ(by_range.acquisitions(), 0);
  PacedRig pre_post("VemrinB");
  EXPECT_EQ(pre_post.InputStep(4), 0);
  EXPECT_EQ(pre_post.OutputStep(0, 2), 0x20B);
  EXPECT_EQ(pre_post.acquisitions(), 0);
}

TEST(Vemrin, TheGainStepParksOnTheModelsOwnSmallestRange) {
  for (const auto& [model, smallest] : {std::pair{"VemrinF", 0x1700}, {"VemrinB", 0x1600}}) {
    PacedRig rig(model);
    EXPECT_EQ(rig.InputStep(2), 0);
    EXPECT_THAT(rig.Written(0x28), ElementsAre(0x1100, smallest));
  }
}

TEST(Vemrin, EveryTrimWordCarriesTheSource) {
  PacedRig rig("VemrinF");
  rig.OutputStep(1, 1);
  // Source 4: the input's chip, then the outputs', then the destructor.
  const Words written = rig.Written(0x14);
  // The set drops order and repeats, so this checks which words were written and not when.
  EXPECT_THAT(std::set(written.begin(), written.end()),
              ElementsAre(0, 0x220, 0x224, 0x324, 0x3A4, 0x620, 0x720, 0x7A0));
}

TEST(Vemrin, FivePassesWithoutAgreementStillPass) {
  sim::paced::Model model = test::PacedModel("VemrinF");
  for (auto& adjustment : model.input.adjustments) adjustment.trims[1].counts_per_code = 1;
  PacedRig rig(model);
  rig.SetRightCode(kInput, 0, 128);
  rig.SetRightCode(kInput, 1, 128.25);  // Half a count, which no code can take out.
  // Running out of passes is not an error: the result is 0 although the line below is logged five
  // times, once for each pass.
  EXPECT_EQ(rig.InputStep(1), 0);
  EXPECT_EQ(rig.TimesLogged("BIP5VOLTS..."), 5);
}

TEST(Vemrin, TheVemrinDsGainFailsOneCodeShortOfTheEnd) {
  PacedRig rig("VemrinD");
  rig.Run(kInput);
  // A right code of 128 and a stored 0x8080, which is 0x80 twice, put the input gain at mid-scale
  // on the board and in the EEPROM alike. The rows then vary the output's code alone: 254 already
  // fails although 255 is the end, and so does 1 although 0 is.
  rig.SetRightCode(kInput, 1, 128);
  rig.eeprom().SetWord(81, 0x8080);
  for (const auto& [code, result] : {std::pair{253, 0}, {254, 0x104}, {1, 0x105}}) {
    rig.SetRightCode(kOutput, 1, code);
    EXPECT_EQ(rig.OutputStep(0, 1), result) << code;
  }
}

TEST(Vemrin, TheFineInputOffsetFailsOneCodeShortOfTheEnd) {
  sim::paced::Model model = test::PacedModel("VemrinC");
  model.input.adjustments[0].trims[0].counts_per_code = 200;
  model.input.adjustments[0].trims[1].counts_per_code = 1;
  PacedRig rig(model);
  for (const auto& [fine_code, result] : {std::pair{253, 0}, {254, 0x102}}) {
    // One code of the first trim is worth 200 of the second. For 253 the right code is 128 + 125 /
    // 200 = 128.625, so with the first trim at 128 the second has to make up 125 counts, which
    // takes it to 253.
    rig.SetRightCode(kInput, 0, 128 + (fine_code - 128) / 200.0);
    EXPECT_EQ(rig.InputStep(1), result);
    EXPECT_EQ(rig.TimesLogged("OUT OF RANGE"), 0);
  }
}

TEST(Vemrin, ImplausibleStoredCodesReadAsMidScale) {
  // Revision 1 keeps two 8-bit codes in a word and judges each alone: 0x0F90 keeps 0x90, but its
  // 0x0F becomes 0x80. Revision 2 keeps one 12-bit code in a word, so 0x0FFF is replaced whole by
  // 0x0800, while 0x0080 and 0x0F80 are still accepted.
  const struct {
    int revision;
    Words stored;
    Words read;
  } cases[] = {{1, {0x0F90, 0x1005, 0xF0F0, 0xFFFF}, {0x8090, 0x1080, 0xF0F0, 0x8080}},
               {2, {0x0FFF, 0x0080, 0x007F, 0x0F80}, {0x0800, 0x0080, 0x0800, 0x0F80}}};
  for (const auto& [revision, stored, read] : cases) {
    PacedRig rig("VemrinC");
    rig.SetRevision(revision);
    for (unsigned i = 0; i < stored.size(); ++i) rig.eeprom().SetWord(80 + i, stored[i]);
    rig.eeprom().SetWord(112, 0x05F5);
    rig.WithEngine([&](dqPCIBoardCal& engine) {
      engine.LoadADCTrims(1);
      EXPECT_EQ(rig.writes.empty(), revision == 2);
      // Reading and then storing brings the replaced codes back into the EEPROM, where the test
      // can see them.
      engine.ReadADCCoefficients();
      engine.StoreADCCoefficients();
      engine.ReadDACCoefficients();
      engine.StoreDACCoefficients();
    });
    EXPECT_EQ(rig.Eeprom(80, 83), read);
    EXPECT_EQ(rig.eeprom().word(112), 0x8080);
    EXPECT_THAT(rig.Log(), HasSubstr("...using "));
  }
}

TEST(Vemrin, TargetsAreWholeCountsOnlyOnTheModelsWithCodesByRange) {
  // At step 2 the span is 10 volts from -5, so 1 volt is 0.6 of 65536 = 39321.6, which VemrinC
  // rounds to 39322 and VemrinF keeps. VemrinC's 10 volts at step 1 would be 65536, one more than
  // 16 bits hold, and comes out as 0; VemrinA's full scale of 4096 does fit and stays.
  const struct {
    const char* model;
    std::uint8_t step;
    float volts;
    double target;
  } cases[] = {{"VemrinA", 2, 5, 4096},  {"VemrinA", 2, -5, 0},    {"VemrinC", 1, 0, 32768},
               {"VemrinC", 1, 10, 0},    {"VemrinC", 2, 1, 39322}, {"VemrinF", 0, 1, 39321.6},
               {"VemrinG", 0, 1, 2457.6}};
  for (const auto& [model, step, volts, target] : cases) {
    PacedRig(model).WithEngine([&](dqPCIBoardCal& engine) {
      engine.SetADRange(step);
      EXPECT_DOUBLE_EQ(dynamic_cast<dqCalVemrinXX&>(engine).ADTarget(volts), target) << model;
    });
  }
}

}  // namespace
