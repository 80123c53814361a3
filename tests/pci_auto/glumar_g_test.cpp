/*
 * Tests the GlumarG calibration at two levels: whole runs through the procedure, and single engine
 * calls made without its dialogs. Both work on the fixture's one board, so flaws, stuck words and
 * files set up beforehand shape what the run meets. Results are read back mainly from the EEPROM,
 * where words 48 to 57 hold five reference voltages and words 78 to 93 the trim coefficients. Bus
 * transfers, register writes and the log show how a result was reached.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

#include "device_interface/converters.h"
#include "device_interface/log_stream.h"
#include "pci_auto/glumar_g/glumar_g_engine.h"
#include "pci_auto/glumar_g/glumar_g_method.h"
#include "platform/system/text.h"
#include "platform/tov_node/log_capture.h"
#include "sim/glumar_g/glumar_g_board.h"
#include "tests/support/runs.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Transfer = sim::TwoWireBus::Transfer;

// The board lives for one test, and what one run stores is still there for the next run or engine
// in that test.
class GlumarG : public testing::Test {
 protected:
  host::Report Run(const sim::Meddler& meddler = {}) {
    return host::Calibrate(test::ProcedureOf("GlumarG"), board_, {.meddler = meddler});
  }

  // Cancels after the first step, so that only what comes before the steps is stored.
  void RunCancelled() {
    // Step 0 is interrupted, so the expected verdict is a cancelled run.
    bool happened = false;
    EXPECT_EQ(Run(test::Interrupt(test::Interruption::kCancel, 0, happened)).verdict,
              host::Verdict::kCancelled);
  }

  // Building the engine already checks the stored references and replaces bad ones, so even an
  // empty work function can change the EEPROM. The engine and its addresses exist only during the
  // call and must not be kept.
  void WithEngine(const std::function<void(dqCalGlumarGn&)>& work) {
    test::Drive(board_, [&](const dqComponentNode&) {
      dqWCalPCIAddressHelper addresses(
          {board_.BaseAddr(0), board_.BaseAddr(1), board_.BaseAddr(2), board_.BaseAddr(3)});
      dqCalGlumarGn engine(&board_, &addresses, DQDelay::Instance());
      work(engine);
    });
  }

  // Last is included: Words(48, 51) gives four words.
  std::vector<std::uint16_t> Words(unsigned first, unsigned last) {
    std::vector<std::uint16_t> words;
    for (unsigned i = first; i <= last; ++i) words.push_back(board_.eeprom().word(i));
    return words;
  }

  sim::GlumarGBoard board_{"GlumarG", 124, 1};
};

// Only words 78 to 93 may change, so everything on either side is compared with a copy taken
// before the run.
TEST_F(GlumarG, ARunKeepsTheMeasuredReferencesAndWaitsForOk) {
  const auto below = Words(0, 77);
  const auto above = Words(94, 255);
  const host::Report report = Run();
  EXPECT_EQ(report.verdict, host::Verdict::kPass);
  EXPECT_EQ(Words(0, 77), below);
  EXPECT_EQ(Words(94, 255), above);
  EXPECT_TRUE(report.transcript.Said("Calibrating AD Channel 3 Range 1 Volt"));
  EXPECT_EQ(report.transcript.Result(ui::WindowView::Type::kDialog), ui::kOk);
  EXPECT_EQ(board_.AI()->CalDataValid, 0);
}

// A float takes two words, low half first: 4.375 is 0x408C0000 and reads back as 0x0000, 0x408C.
// The nominal values differ slightly from the good ones set here, 0x408BFDC9 being about 4.3747,
// so a replacement can be told from a value that was kept.
TEST_F(GlumarG, OnlyAReferenceThatIsNoVoltageGetsItsNominalValue) {
  for (const float bad : {NAN, INFINITY, 0.0f, -4.375f}) {
    board_.eeprom().SetFloat(48, bad);
    board_.eeprom().SetFloat(50, 0.625f);
    WithEngine([](dqCalGlumarGn&) {});
    EXPECT_THAT(Words(48, 51), ElementsAre(0xFDC9, 0x408B, 0x0000, 0x3F20));
    board_.eeprom().SetFloat(48, 4.375f);
    board_.eeprom().SetFloat(50, bad);
    WithEngine([](dqCalGlumarGn&) {});
    EXPECT_THAT(Words(48, 51), ElementsAre(0x0000, 0x408C, 0x2ACB, 0x3F20));
  }
}

// The file gives the codes in decimal, 768 to 783, which land in words 78 to 93 as 0x300 to 0x30F.
// The five voltages fill words 48 to 57, and the 0xFFFF on either side shows that nothing spilled
// over.
TEST_F(GlumarG, RegisteredFilesAreStoredBeforeTheSteps) {
  std::string codes = "ADC Coefficients\n";
  for (int i = 0; i < 16; ++i) codes += std::to_string(0x300 + i) + "\n";
  const test::RegisteredFile<dqADCUpdater> adc_file(codes);
  const test::RegisteredFile<dqVRefUpdater> vref_file(
      "Reference Voltages\n9\n4.375\n0.625\n1\n2\n2.5\n");
  RunCancelled();
  EXPECT_THAT(Words(46, 58), ElementsAre(0xFFFF, 0xFFFF, 0, 0x408C, 0, 0x3F20, 0, 0x3F80, 0, 0x4000,
                                         0, 0x4020, 0xFFFF));
  EXPECT_EQ(board_.eeprom().word(78), 0x300);
  EXPECT_EQ(board_.eeprom().word(93), 0x30F);
  EXPECT_EQ(board_.AI()->CalDataValid, 0);
}

TEST_F(GlumarG, AFileThatDoesNotHoldEndsTheRunBeforeItsSteps) {
  const test::RegisteredFile<dqVRefUpdater> vref_file(
      "Reference Voltages\n9\n4.375\n0.625\n1\n2\n2.5\n");
  // Reference 4 is 2 V in the file, whose high half is 0x4000, so the stuck 0x1234 makes the check
  // of the stored value fail.
  board_.eeprom().SetWord(55, 0x1234);  // The high half of reference 4.
  board_.eeprom().StickWord(55);
  const auto coefficients = Words(78, 93);
  const host::Report report = Run();
  EXPECT_TRUE(report.transcript.Said("Error in writing cal factors to NvRAM."));
  EXPECT_FALSE(report.transcript.Said("Calibration Complete"));
  EXPECT_FALSE(report.transcript.Said("Calibrating AD Channel"));
  EXPECT_EQ(Words(78, 93), coefficients);
  EXPECT_EQ(board_.eeprom().word(57), 0x4020);  // All the references were written.
}

// The file has 15 codes where 16 are needed. Words 86 to 93 belong to the channels left out and
// must stay at 512, so a partial store would show up there as 7.
TEST_F(GlumarG, NothingOfAShortFileIsStoredEvenForChannelsThatTheRunLeavesOut) {
  board_.FitAI(12, 2);
  std::string codes = "ADC Coefficients\n";
  for (int i = 0; i < 15; ++i) codes += "7\n";
  const test::RegisteredFile<dqADCUpdater> adc_file(codes);
  EXPECT_TRUE(Run().transcript.Said("Calibration Complete..."));
  EXPECT_THAT(Words(78, 85), testing::Each(testing::Ne(7)));
  EXPECT_THAT(Words(86, 93), testing::Each(512));
}

// The trims start at 512. An offset flaw of 20 brings its trim to about 712, and a gain flaw of
// -20 brings the other to about 412, stored in words 92 and 93 for channel 3, range 1.
TEST_F(GlumarG, AStepReachesItsOwnTrimsAndWords) {
  std::vector<Transfer> transfers;
  board_.bus_probe = [&](const Transfer& transfer) { transfers.push_back(transfer); };
  board_.flaw(3, 1) = {.offset = 20, .gain = -20};
  WithEngine([&](dqCalGlumarGn& engine) {
    // The two calls report success differently: a channel step returns 0, the store returns 1.
    EXPECT_EQ(engine.DoADChannelCal(3, 1), 0);
    EXPECT_EQ(engine.StoreADCCoefficients(), 1);
    EXPECT_THAT(transfers,
                testing::IsSupersetOf({Transfer{0x40, 0x70}, Transfer{0x1A, 0x04, 0x20, 0x00},
                                       Transfer{0x1A, 0x04, 0x2F, 0xFC}, Transfer{0x40, 0x60},
                                       Transfer{0x1A, 0x08, 0x27, 0x60},
                                       Transfer{0x1A, 0x08, 0x28, 0xA0}}));
    // Cleared so that the front element is the first transfer of the next step, which has to
    // select another channel and range.
    transfers.clear();
    engine.DoADChannelCal(2, 0);
    EXPECT_THAT(transfers.front(), ElementsAre(0x40, 0x74));
  });
  EXPECT_THAT(Words(78, 91), testing::Each(512));
  EXPECT_NEAR(board_.eeprom().word(92), 712, 15);
  EXPECT_NEAR(board_.eeprom().word(93), 412, 2);
}

TEST_F(GlumarG, AReadingProgramsOneCountedScanOfItsChannel) {
  // Stands in for the mapped registers and logs each 16-bit write as offset=value. Each 32-bit
  // load returns two samples, 0x0800 and 0x0803, that is 2048 and 2051, whose mean is the expected
  // 2049.5.
  struct Probe : sys::MappedMemory {
    void Store16(std::uint32_t address, std::uint16_t value) override {
      writes += sys::Format("%X=%X ", address & 0xFFF, static_cast<unsigned>(value));
    }
    std::uint16_t Load16(std::uint32_t) override { return 0; }
    std::uint32_t Load32(std::uint32_t) override { return 0x0800'0803; }
    std::string writes;
  } probe;
  // The channel is selected before the probe is installed, so the log holds the writes of the
  // single reading and nothing of the step.
  WithEngine([&](dqCalGlumarGn& engine) {
    engine.DoADChannelCal(2, 0);
    const sys::Installed<sys::MappedMemory> probed(probe);
    const auto start = sys::Use<sys::Clock>().Elapsed();
    EXPECT_EQ(engine.ReadADC(250), 2049.5);
    EXPECT_NEAR((sys::Use<sys::Clock>().Elapsed() - start).count() / 1e6, 15.1, 0.01);
  });
  EXPECT_EQ(probe.writes,
            "12=A00 10=0 2=1 4=7F 2A=0 10=5015 1E=F9 20=0 16=0 18=0 10=D015 12=A40 22=400 "
            "10=0 12=0 2A=0 ");
}

// The result tells both the trim and the direction: 0x102 and 0x103 for offset flaws below and
// above zero, 0x104 and 0x105 for gain flaws.
TEST_F(GlumarG, ATrimThatEndsAtItsStopIsNamed) {
  const std::pair<sim::GlumarGBoard::Flaw, int> cases[] = {
      {{-150, 0}, 0x102}, {{150, 0}, 0x103}, {{0, -90}, 0x104}, {{0, 90}, 0x105}};
  WithEngine([&](dqCalGlumarGn& engine) {
    for (const auto& [flaw, result] : cases) {
      board_.flaw(1, 1) = flaw;
      EXPECT_EQ(engine.DoADChannelCal(1, 1), result);
    }
  });
}

// The probe is set before the engine is built, so a bus transfer during construction would fail
// the test too. Valid channels end at 3 and valid ranges at 1.
TEST_F(GlumarG, AChannelOrRangeBeyondTheTablesFailsAndWritesNothing) {
  board_.bus_probe = [](const Transfer&) { ADD_FAILURE(); };
  WithEngine([](dqCalGlumarGn& engine) {
    EXPECT_EQ(engine.DoADChannelCal(4, 1), 0x10B);
    EXPECT_EQ(engine.DoADChannelCal(0, 2), 0x20B);
  });
}

// Erased references alone would be replaced by nominal values when the engine is built. Write
// protection prevents that, so the steps have to work with unusable references.
TEST_F(GlumarG, AReferenceThatCannotBeReplacedDoesNotConverge) {
  board_.Inject(sim::Fault::kErasedReferences);
  board_.Inject(sim::Fault::kWriteProtected);
  EXPECT_TRUE(Run().transcript.Said("Cal did not converge!"));
}

// Word 93 is the last coefficient, so the fault shows only when results are stored. The log
// therefore reports success for the channel 3 step and still ends in FAIL.
TEST_F(GlumarG, AWordThatDoesNotHoldFailsTheRun) {
  board_.eeprom().StickWord(93);
  std::ostringstream log;
  const tov_node::LogCapture capture(log, kLogSummary);
  const host::Transcript transcript = Run().transcript;
  EXPECT_TRUE(transcript.Said("Error in writing cal factors to NvRAM."));
  EXPECT_FALSE(transcript.Said("Calibration Complete..."));
  EXPECT_THAT(log.str(),
              HasSubstr("1 Volt Range, Channel 3: SUCCESS\nCalibration Complete: FAIL\n"));
}

// The first run has an input with no channels, the second a board whose model gets no engine.
TEST_F(GlumarG, WithoutAnEngineOrAChannelTheRunIsIncomplete) {
  board_.FitAI(12, 0);
  EXPECT_EQ(Run().outcome, host::Outcome::kFailed);
  sim::GlumarGBoard unknown("Unknown", 83, 1);
  EXPECT_EQ(host::Calibrate(test::ProcedureOf("GlumarG"), unknown).outcome, host::Outcome::kFailed);
}

// For other sections the method must return without opening a window, which leaves the transcript
// empty.
TEST_F(GlumarG, OnlyTheInputIsCalibrated) {
  for (const auto section : {sim::Section::kOutput, sim::Section::kTemperature}) {
    EXPECT_THAT(test::Drive(board_, host::Call<dqCalMethodGlumarG>(section)).entries, IsEmpty());
  }
}

}  // namespace
