// What the Glumar engines and their base write to the ports and keep in the NVRAM.

#include <gmock/gmock.h>

#include "tests/pci_auto/glumar_fixture.h"

namespace {

using test::GlumarRig;
using test::StoredBytes;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

TEST(Nvram, SpeaksTheControllersProtocol) {
  GlumarRig<dqPCIBoardCal> rig(sim::GlumarB());
  dqPCIMCSR nvram(&rig.board, rig.board.BaseAddr(0));
  // A write is listed as region+offset=value in hex. The address goes out in two halves, each
  // after its own command (80 for the low byte, A0 for the high), then the data after 0, and C0
  // starts the write. A read sends the address the same way and ends with E0, so 0x0123 appears as
  // 23 and 1.
  EXPECT_EQ(rig.board.Writes([&] { nvram.Write(0x5A, 0x00BC); }),
            "0+3F=80 0+3E=BC 0+3F=A0 0+3E=0 0+3F=0 0+3E=5A 0+3F=C0 ");
  EXPECT_EQ(rig.board.Writes([&] { nvram.Read(0x0123); }),
            "0+3F=80 0+3E=23 0+3F=A0 0+3E=1 0+3F=E0 ");
  EXPECT_NEAR(rig.Milliseconds([&] { nvram.Read(0); }), 2, 0.01);
}

TEST(Nvram, AControllerThatStaysBusyIsGivenOneSecondAndThenLeftAlone) {
  GlumarRig<dqGlumarBBoard> rig(sim::GlumarB());
  const auto before = rig.board.Stored();
  for (unsigned i = 0; i < 24; ++i) rig.engine.SetADCoefficient(i, 0);  // As a dead one reads.
  // The controller hangs on the very first access, so the store gets no further than cell 188
  // (BC).
  rig.board.nvram().StickBusyAfter(0);
  std::string writes;
  const double ms = rig.Milliseconds(
      [&] { writes = rig.board.Writes([&] { EXPECT_EQ(rig.engine.StoreADCCoefficients(), 0); }); });
  EXPECT_NEAR(ms, 1030, 10);
  // The write of one byte is started, waited for and given up, and the other 23 are not tried. The
  // closing 1+6=0 still follows, so the board is not left open for writing.
  EXPECT_EQ(writes, "1+6=4000 0+3F=80 0+3E=BC 0+3F=A0 0+3E=0 0+3F=0 0+3E=0 0+3F=C0 1+6=0 ");
  EXPECT_EQ(rig.board.Stored(), before);

  // The engine remembers the dead controller: later steps fail with reason 0x0A at once, without
  // touching a port. The high byte is the range for the input and 4 * output + range for an
  // output, so output 1 on range 0 gives 4.
  const auto steps = [&] {
    EXPECT_EQ(rig.engine.DoADCal(2), 0x020A);
    EXPECT_EQ(rig.engine.DoDACCal(1, 0), 0x040A);
  };
  EXPECT_EQ(rig.board.Writes(steps), "");
}

TEST(Nvram, AStepFailsWhenTheControllerHangsWhileItLoadsTheInputsCodes) {
  GlumarRig<dqGlumarCwBoard> rig(sim::GlumarCw());
  // 3 * 24 + 23 = 95 accesses succeed and the 96th hangs, the last of a fourth group of 24, which
  // is the number of input codes.
  rig.board.nvram().StickBusyAfter(3 * 24 + 23);
  EXPECT_EQ(rig.engine.DoDACCal(0, 1), 0x010A);
}

TEST(GlumarMemory, CodesAndReferencesLieAtTheirAddresses) {
  GlumarRig<dqGlumarBBoard> rig(sim::GlumarB());
  std::vector<std::uint8_t> expected = rig.board.Stored();
  // A code keeps its low byte: 0x0111 is stored as 0x11, and 0x12344 below as 0x44. Indexes 24 and
  // 32 lie one past the end and must change no cell, above all not the one after the last code.
  rig.engine.SetADCoefficient(0, 0x0111);
  rig.engine.SetADCoefficient(23, 0x22);
  rig.engine.SetADCoefficient(24, 0x99);
  rig.engine.SetDACCoefficient(0, 0x33);
  rig.engine.SetDACCoefficient(31, 0x12344);
  rig.engine.SetDACCoefficient(32, 0x99);
  EXPECT_EQ(rig.engine.StoreADCCoefficients(), 1);
  EXPECT_EQ(rig.engine.StoreDACCoefficients(), 1);
  expected[188] = 0x11;
  expected[211] = 0x22;
  expected[220] = 0x33;
  expected[251] = 0x44;
  EXPECT_EQ(rig.board.Stored(), expected);
  EXPECT_EQ(rig.engine.ReadADCoefficient(23), 0x22);
  EXPECT_EQ(rig.engine.ReadDACoefficient(31), 0x44);

  // Reference i lies at 124 + 4 * i and index 0 is skipped, so the 9 is never written and the
  // other five fill 128 to 147. The checks below take in bytes 127 and 148 to show that the
  // neighbours keep their 0xFF.
  const float references[] = {9, 2.5, 1, 1, 1, -0.1f};
  const std::string writes =
      rig.board.Writes([&] { rig.engine.StoreReferenceVoltages(6, references); });
  EXPECT_THAT(writes, testing::AllOf(StartsWith("1+6=4000 "), EndsWith(" 1+6=0 ")));
  EXPECT_THAT(StoredBytes(rig.board, 127, 5), ElementsAre(0xFF, 0x00, 0x00, 0x20, 0x40));
  EXPECT_THAT(StoredBytes(rig.board, 144, 5), ElementsAre(0xCD, 0xCC, 0xCC, 0xBD, 0xFF));
  // Reading counts from the first stored reference, so index 0 here returns what was passed at
  // index 1.
  EXPECT_EQ(rig.engine.GetReferenceVoltage(0), 2.5f);
}

TEST(GlumarMemory, OneByteThatDoesNotHoldFailsItsStore) {
  GlumarRig<dqGlumarBBoard> rig(sim::GlumarB());
  // Byte 251 is the last output code, 220 + 31. The store reports 0 and must still close the
  // memory with 1+6=0.
  rig.board.nvram().StickByte(251);
  rig.engine.SetDACCoefficient(31, 7);
  EXPECT_THAT(rig.board.Writes([&] { EXPECT_EQ(rig.engine.StoreDACCoefficients(), 0); }),
              EndsWith(" 1+6=0 "));
}

TEST(GlumarMemory, AnEngineWithoutCellsWritesNothing) {
  GlumarRig<dqPCIBoardCal> rig(sim::GlumarB());
  // A count alone is not enough: this engine has no cells behind its codes, so setting and storing
  // them must do nothing.
  rig.engine.dacCoeffCount = 4;
  const auto use_missing_cells = [&] {
    rig.engine.SetDACCoefficient(0, 1);
    EXPECT_EQ(rig.engine.StoreDACCoefficients(), 0);
    EXPECT_EQ(rig.engine.WriteReferenceVoltage(1, 2.5), 0.0f);
  };
  EXPECT_EQ(rig.board.Writes(use_missing_cells), "");
  // With no input codes to write, the store opens and closes the memory and counts as a success.
  EXPECT_EQ(rig.board.Writes([&] { EXPECT_EQ(rig.engine.StoreADCCoefficients(), 1); }),
            "1+6=4000 1+6=0 ");
}

TEST(GlumarRegisters, ControlWords) {
  GlumarRig<dqPCIBoardCal> rig(sim::GlumarB());
  const auto input = [&](int channel, int range) {
    return rig.board.Writes([&] { rig.engine.SetADChannelRange(channel, range); });
  };
  const auto output = [&](int channel, int range) {
    return rig.board.Writes([&] { rig.engine.SetDACChannelRange(channel, range); });
  };
  // The channel fills both low hex digits, so 5 becomes 55, and the range decides the digit above
  // them.
  EXPECT_EQ(input(5, 100), "1+2=D55 ");
  EXPECT_EQ(input(0, 103), "1+2=C00 ");
  EXPECT_EQ(input(0, 104), "1+2=F00 ");
  EXPECT_EQ(input(0, 1), "1+2=400 ");
  EXPECT_EQ(output(1, 100), "1+8=F42 ");
  EXPECT_EQ(output(0, 101), "1+8=A22 ");
  // Choosing an output range has not disturbed the input's word: the 400 of the last input call is
  // written again.
  EXPECT_EQ(rig.board.Writes([&] { rig.engine.WriteADControl(); }), "1+2=400 ");
  EXPECT_EQ(output(0, 7), "1+8=F22 ");
  EXPECT_EQ(rig.board.Writes([&] { rig.engine.WriteADControl(); }), "1+2=C00 ");
}

template <class Engine>
void ExpectOutputWrite(const sim::GlumarModel& model, const char* writes, double ms) {
  GlumarRig<Engine> rig(model);
  // Run twice, once to record the ports and once to measure the time, so it must leave the engine
  // able to repeat it.
  const auto write = [&] {
    rig.engine.SetDACChannelRange(1, 1);
    rig.engine.WriteDAC(0xABC);
  };
  EXPECT_EQ(rig.board.Writes(write), writes);
  EXPECT_NEAR(rig.Milliseconds(write), ms, 0.001) << model.name;
}

TEST(GlumarRegisters, EachModelWritesAnOutputInItsOwnWay) {
  ExpectOutputWrite<dqGlumarBBoard>(sim::GlumarB(), "1+8=502 4+0=ABC 4+2=ABC ", 10);
  ExpectOutputWrite<dqGlumarCnBoard>(sim::GlumarCn(), "1+8=502 1+8=546 4+2=0 4+0=ABC ", 10.01);
  ExpectOutputWrite<dqGlumarCwBoard>(sim::GlumarCw(), "1+8=542 4+2=0 4+0=ABC ", 5.01);
}

TEST(GlumarRegisters, PortBits) {
  GlumarRig<dqGlumarCwBoard> rig(sim::GlumarCw());
  // Bit 9 is bit 1 of the second port and bit 23 is bit 7 of the third. Any nonzero value sets the
  // bit, so 3 still gives 80, and bit 24 lies past the last port and is ignored.
  EXPECT_EQ(rig.board.Writes([&] { rig.engine.WritePortBit(0, 9, 1); }), "3+7=0 3+5=2 ");
  EXPECT_EQ(rig.board.Writes([&] { rig.engine.WritePortBit(0, 23, 3); }), "3+7=0 3+6=80 ");
  EXPECT_EQ(rig.board.Writes([&] { rig.engine.WritePortBit(0, 24, 1); }), "");
}

template <class Engine>
std::vector<unsigned> LoadedOutputTrims(const sim::GlumarModel& model) {
  GlumarRig<Engine> rig(model);
  // Each cell holds its own index, so a code found in the trims names the cell it came from.
  for (unsigned cell = 0; cell < 32; ++cell) rig.board.nvram().bytes()[220 + cell] = cell;
  rig.engine.LoadDACTrims(1);
  std::vector<unsigned> codes;
  for (unsigned channel = 0; channel < 8; ++channel) {
    codes.push_back(rig.board.trims().dac8800().code(channel));
  }
  return codes;
}

TEST(GlumarRegisters, StoredOutputCodesReachTheirChannels) {
  // Range 1 takes cells 4 to 7 for output 0 and 20 to 23 for output 1, which is 16 * output + 4 *
  // range onwards. The GlumarB below does not load cells 7 and 23, so the last two channels stay
  // at 255.
  EXPECT_THAT(LoadedOutputTrims<dqGlumarCwBoard>(sim::GlumarCw()),
              ElementsAre(6, 4, 5, 21, 22, 20, 7, 23));
  EXPECT_THAT(LoadedOutputTrims<dqGlumarBBoard>(sim::GlumarB()),
              ElementsAre(6, 4, 5, 21, 22, 20, 255, 255));
}

TEST(GlumarReading, SettlesAveragesAndOnlyLogsAConversionThatNeverEnds) {
  GlumarRig<dqGlumarABoard> rig(sim::GlumarA());
  rig.board.conversions = {0x8000, 0x8003, 7, 8, 1, 2};
  // 120 ms to settle and 0.02 ms for each of two conversions. The quick reading settles for 2.5 ms
  // instead.
  EXPECT_NEAR(rig.Milliseconds([&] { EXPECT_EQ(rig.engine.ReadADC(2), 32769.5); }), 120.04, 0.001);
  EXPECT_NEAR(rig.Milliseconds([&] { EXPECT_EQ(rig.engine.QuickReadADC(2), 7.5); }), 2.54, 0.001);
  EXPECT_THAT(rig.Log(), Not(HasSubstr("No EOC")));

  rig.board.StallConverter();
  // A stalled converter adds 100 ms to a normal reading and 10 ms to a quick one. The value found
  // is returned all the same, so the log is the only sign of trouble.
  EXPECT_NEAR(rig.Milliseconds([&] { EXPECT_EQ(rig.engine.ReadADC(1), 1); }), 220.02, 0.001);
  EXPECT_THAT(rig.Log(), HasSubstr("No EOC during ReadADC!!!"));
  EXPECT_NEAR(rig.Milliseconds([&] { EXPECT_EQ(rig.engine.QuickReadADC(1), 2); }), 12.52, 0.001);
  EXPECT_THAT(rig.Log(), HasSubstr("No EOC during QuickReadADC!!!"));
}

}  // namespace
