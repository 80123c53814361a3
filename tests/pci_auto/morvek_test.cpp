/*
 * Drives the Morvek output engines against a simulated board and checks the registers, trims,
 * EEPROM words and messages that result. A probe subclass of the board notes each 16-bit write
 * before passing it on, and can replace the answer to 16-bit reads. Some tests build an engine
 * directly through the probe; others run the whole procedure through host::Calibrate and look at
 * its report. Flaws are set on the board before the engine starts, since they decide where the
 * searches end.
 */
#include <gmock/gmock.h>

#include <map>

#include "framework/result_texts.h"
#include "pci_auto/morvek/morvek_models.h"
#include "sim/morvek/morvek_board.h"
#include "tests/support/runs.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Words = std::vector<unsigned>;

// A board with a probe on its registers. Its status can be dictated.
class ProbedBoard : public sim::MorvekBoard {
 public:
  explicit ProbedBoard(int type) : MorvekBoard(sim::kMorvekModels[type - 0x20], 1) {}

  // The engine lives only while `work` runs, so keep no reference to it afterwards. The addresses
  // are declared first because they must outlive the engine that is given their pointer.
  template <class Engine>
  void WithEngine(const std::function<void(dqCalMorvek&)>& work) {
    test::Drive(*this, [&](const dqComponentNode&) {
      dqWCalPCIAddressHelper addresses({0, 0, BaseAddr(2)});
      Engine engine(this, &addresses, DQDelay::Instance());
      // Drops what the constructor wrote, so that a test can expect exact lists, or no write at
      // all, from its own calls.
      writes.clear();
      work(engine);
    });
  }

  std::map<unsigned, Words> writes;  // By register.
  // While set, it answers each 16-bit read, whatever the port.
  std::function<std::uint16_t()> status;

 private:
  void Out16(std::uint32_t port, std::uint16_t value) override {
    writes[port - BaseAddr(2)].push_back(value);
    MorvekBoard::Out16(port, value);
  }
  std::uint16_t In16(std::uint32_t port) override {
    return status ? status() : MorvekBoard::In16(port);
  }
};

const host::Procedure& Row() { return test::ProcedureOf("MorvekKn", sim::Section::kOutput); }

TEST(Morvek, AStepReachesItsOwnRegistersTrimsAndRecord) {
  ProbedBoard board(0x21);
  board.flaw(3, 1) = {.offset = -16, .gain = -8};
  board.WithEngine<dqCalMorvekKn>([&](dqCalMorvek& engine) {
    EXPECT_EQ(engine.DoDACCal(3, 1), 0u);
    EXPECT_THAT(board.writes[0], ElementsAre(0x8E));
    EXPECT_THAT(board.writes[14], ElementsAre(0x800, 0xFFF));
    EXPECT_THAT(board.writes[6], testing::Each(testing::AnyOf(0x7E, 0x76, 0x7C, 0x7F)));
    engine.StoreDACCoefficients();
  });
  EXPECT_NEAR(board.trim(3, 2), 192, 1);
  EXPECT_NEAR(board.trim(3, 1), 96, 1);
  // Records of two words start at word 7, six to an output: output 3, range 1 is record 3 * 6 + 1
  // = 19, at 7 + 2 * 19 = 45.
  EXPECT_EQ(board.eeprom().word(45), board.trim(3, 2) << 8 | board.trim(3, 3));
  EXPECT_EQ(board.eeprom().word(46), board.trim(3, 1) << 8 | board.trim(3, 0));
}

TEST(Morvek, AWideModelLoadsBothReferenceDacs) {
  ProbedBoard board(0x24);
  board.eeprom().SetWord(0, 0x8001);
  board.eeprom().SetWord(103, 0x201);
  board.WithEngine<dqCalMorvekKw>([](dqCalMorvek& engine) { engine.SetFullScaleReference(3, 2); });
  // Four frames, each opened by one changed bit and closed by 0x7E: 0x7F for the EEPROM reads,
  // 0x7C and 0x3E for the two DACs.
  EXPECT_THAT(board.writes[6], ElementsAre(0x7F, 0x7E, 0x7C, 0x7E, 0x7F, 0x7E, 0x3E, 0x7E));
  std::string line;
  for (const unsigned word : board.writes[4]) line += std::to_string(word);
  // An EEPROM read sends a 1, the read opcode 10 and eight address bits, high bit first: 103 is
  // 01100111. In the loads, 4 is the comparator's selection and bit 0 the data, so 5 is a one. The
  // twelve bits of 0x201 go out low bit first.
  EXPECT_EQ(line,
            "11000000000"       // Read word 0.
            "5444444444444445"  // The comparator stays on output 2.
            "11001100111"       // Read word 103.
            "544444444544");
}

TEST(Morvek, ASearchEndsAtTheCentroidOfTheToggling) {
  // Halving steps of 64 down to 1 add up to 127, so a search from 128 that meets no toggling ends
  // at 255 or 1. Where codes toggle, their counts weigh them: 125 to 129 with 1, 2, 4, 2, 1 give
  // 1270 / 10 = 127.
  const struct {
    std::map<unsigned, std::uint16_t> statuses;  // By code.
    std::uint16_t elsewhere;
    unsigned code;
  } cases[] = {
      {{}, 0x40, 255},
      {{}, 0x00, 1},
      {{{128, 0x20}}, 0x1F, 128},  // Doubled, but no count: nothing is scanned.
      {{{125, 1}, {126, 2}, {127, 4}, {128, 2}, {129, 1}}, 0x40, 127},
      {{{192, 2}, {193, 2}, {194, 0x2A}, {195, 10}}, 0x40, 194},
      {{{128, 2}, {129, 0x25}, {130, 10}}, 0, 129},
      {{}, 0x1F, 127},  // Both scans stop at the trim's ends.
  };
  for (const auto& row : cases) {
    ProbedBoard board(0x20);
    // Follows the code that the trim holds at that moment, so a code must reach the board before
    // its status is read.
    board.status = [&] {
      const auto found = row.statuses.find(board.trim(0, 2));
      return found != row.statuses.end() ? found->second : row.elsewhere;
    };
    board.WithEngine<dqCalMorvekBn>(
        [&](dqCalMorvek& engine) { EXPECT_EQ(engine.CalibrateDAC(1, 1, true, 2), row.code); });
    EXPECT_EQ(board.trim(0, 2), row.code);
  }
}

TEST(Morvek, EachTrimIsGivenItsTimeToSettle) {
  ProbedBoard board(0x20);
  int reads = 0;
  // Reads 0 and 1 give 0, reads 2 and 3 give 0x40. The count bits stay zero, so no scan adds to
  // the time.
  board.status = [&] { return reads++ / 2 % 2 * 0x40; };  // Up and down in turn, never toggling.
  board.WithEngine<dqCalMorvekBn>([](dqCalMorvek& engine) {
    const auto start = sys::Use<sys::Clock>().Elapsed();
    EXPECT_EQ(engine.DoDACCal(0, 0), 0u);
    constexpr double kSerialFramesMs = 53.1;
    EXPECT_NEAR((sys::Use<sys::Clock>().Elapsed() - start).count() / 1e6,
                4 * (140 + 7 * 10) + 7 * (75 + 125 + 100 + 150) + kSerialFramesMs, 0.5);
  });
}

TEST(Morvek, AFailureTellsCodeRangeOutputAndTrim) {
  ProbedBoard board(0x20);
  board.flaw(0, 4).offset = 40;
  board.flaw(1, 2).gain = 40;
  const auto shipped = board.Stored();
  board.WithEngine<dqCalMorvekBn>([&](dqCalMorvek& engine) {
    EXPECT_NE(engine.DoDACCal(2, 0), 0u);
    EXPECT_NE(engine.DoDACCal(0, 6), 0u);
    EXPECT_THAT(board.writes, IsEmpty());
    // From the high byte down: the code where the search ended (0xFF is the top, 1 the bottom),
    // the range, the output and the trim, D0 for the gain and A0 for the offset. The full run
    // stops at output 0, range 4, before it reaches output 1.
    EXPECT_EQ(engine.DoDACCal(1, 2), 0xFF0201D0);
    EXPECT_EQ(engine.CalibrateAll(), 0x010400A0u);
  });
  EXPECT_EQ(board.Stored(), shipped);
}

TEST(Morvek, WhatIsStoredCanBeLoadedAgain) {
  ProbedBoard board(0x23);
  board.WithEngine<dqCalMorvekBw>(
      [](dqCalMorvek& engine) { EXPECT_EQ(engine.CalibrateAll(), 0u); });
  board.PowerCycle();
  EXPECT_LE(board.WorstError(sim::Section::kOutput), board.Limit(sim::Section::kOutput));

  // Output 1, range 5 is record 11, at 7 + 2 * 11 = 29.
  board.eeprom().SetWord(29, 0x1122);
  board.eeprom().SetWord(30, 0x3344);
  board.WithEngine<dqCalMorvekBw>([](dqCalMorvek& engine) { engine.LoadDACCoefficients(5); });
  EXPECT_THAT((Words{board.trim(1, 0), board.trim(1, 1), board.trim(1, 2), board.trim(1, 3)}),
              ElementsAre(0x44, 0x33, 0x11, 0x22));
}

TEST(Morvek, ARecordThatDoesNotHoldFailsTheStore) {
  for (const unsigned word : {7u, 46u, 54u}) {  // The first, one between, the last.
    SCOPED_TRACE(word);
    ProbedBoard board(0x21);
    board.eeprom().SetWord(word, 0x0101);  // No search ends at code 1.
    board.eeprom().StickWord(word);
    const host::Report report = host::Calibrate(Row(), board);
    EXPECT_TRUE(report.transcript.Said("Error in writing cal factors to NvRAM."));
    EXPECT_FALSE(report.transcript.Said("Calibration Complete"));
    EXPECT_NE(report.verdict, host::Verdict::kPass);
    EXPECT_NE(board.eeprom().word(word == 7 ? 8 : 7), 0xFFFF);  // The others were all written.
  }
  ProbedBoard board(0x20);
  // The last word of a board with two outputs: twelve records from word 7 end at 30.
  board.eeprom().StickWord(30);
  board.WithEngine<dqCalMorvekBn>(
      [](dqCalMorvek& engine) { EXPECT_EQ(engine.CalibrateAll(), std::uint32_t{kStoreFailed}); });
}

// A word holds two codes of a record, each of which is read back.
TEST(Morvek, AWordThatKeepsEitherOfItsCodesFailsTheStore) {
  ProbedBoard sound(0x21);
  host::Calibrate(Row(), sound);
  for (const unsigned word : {7u, 8u}) {  // The two words of the first record.
    for (const unsigned byte : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << "word " << word << ", byte " << byte);
      // It holds what the run will write, but for one code.
      ProbedBoard board(0x21);
      // Flips the lowest bit of one code. A check of only one code in the word would miss one of
      // these cases.
      board.eeprom().SetWord(word, sound.eeprom().word(word) ^ (1U << 8 * byte));
      board.eeprom().StickWord(word);
      const host::Report report = host::Calibrate(Row(), board);
      EXPECT_TRUE(report.transcript.Said("Error in writing cal factors to NvRAM."));
      EXPECT_FALSE(report.transcript.Said("Calibration Complete"));
    }
  }
}

TEST(Morvek, TheDialogNamesTheStepThatFailedAndWaitsForOk) {
  ProbedBoard board(0x21);
  board.flaw(2, 4).gain = 40;
  const host::Transcript transcript = host::Calibrate(Row(), board).transcript;
  EXPECT_TRUE(transcript.Said("Calibrating DAC2 0-5 Volt Range...."));
  const auto& [window, result] = transcript.entries.back();
  EXPECT_EQ(window.title, "Automatic Board Calibration: MorvekKn");
  EXPECT_EQ(window.Text(), "Calibration Incomplete...\nDAC2 Range=4 \n");
  // Output 2, range 4 comes after 2 * 6 + 4 = 16 other steps, out of 4 * 6.
  EXPECT_EQ(window.Item(1000).position, 17);
  EXPECT_EQ(window.Item(1000).maximum, 24);
  EXPECT_EQ(result, ui::kOk);
}

TEST(Morvek, ACancelDuringTheStepThatFailsIsStillHeard) {
  ProbedBoard board(0x21);
  // The run's first step fails, and the cancel still takes precedence in the verdict.
  board.flaw(0, 0).gain = 40;
  bool happened = false;
  const sim::Meddler cancel = test::Interrupt(test::Interruption::kCancel, 0, happened);
  EXPECT_EQ(host::Calibrate(Row(), board, {.meddler = cancel}).verdict, host::Verdict::kCancelled);
}

TEST(Morvek, AnUnknownTypeIsIncompleteWithoutDetail) {
  sim::MorvekBoard board({"Unknown", 0x26, 2, 12}, 1);
  const ui::WindowView last = host::Calibrate(Row(), board).transcript.entries.back().window;
  EXPECT_EQ(last.Item(1032).text, "Calibration Incomplete...");
  EXPECT_EQ(last.Item(1033).text, "");
}

}  // namespace
