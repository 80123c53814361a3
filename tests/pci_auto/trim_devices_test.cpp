// The bit streams of the trim devices and serial memories, word for word.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "pci_auto/devices/morvek_eeprom.h"
#include "pci_auto/devices/plx_eeprom.h"
#include "pci_auto/devices/trim_dacs.h"
#include "pci_auto/devices/trim_pots.h"
#include "platform/system/text.h"

namespace {

using testing::ElementsAre;

constexpr std::uint32_t kControl = 6;
constexpr std::uint32_t kData = 4;

// Registers with nothing behind them. The 32-bit one holds what was written last.
class Wire : public dqCalDevHelper {
 public:
  // Sorts writes by offset: a data word adds one character, the bit that data_bit picks, and any
  // other offset counts as a control word. A test has to set data_bit to its device's data line
  // for the trace to make sense.
  void Outw(std::uint32_t offset, std::uint32_t value) override {
    if (offset == kData) {
      data.push_back(value);
      trace += (value >> data_bit & 1) != 0 ? '1' : '0';
    } else {
      trace += sys::Format("[%X]", value);
    }
  }
  void OutwBase(std::uint32_t value) override { base.push_back(value); }
  // Shifts incoming out from its top bit, one bit a read, onto bit 7. The other fifteen bits carry
  // the opposite level, so a driver that looked at the wrong one would get inverted data.
  std::uint16_t Inw(std::uint32_t) override {
    trace += '?';
    const bool bit = (incoming & 0x8000'0000) != 0;
    incoming <<= 1;
    return bit ? 0x0080 : 0xFF7F;
  }
  void Outdw(std::uint32_t, std::uint32_t value) override { lines.push_back(value); }
  // Reads back the last word written, with the held_high bits forced on as if a device drove those
  // lines. It relies on lines starting with one element, because back() needs a vector that is not
  // empty.
  std::uint32_t Indw(std::uint32_t) override { return lines.back() | held_high; }
  void Delay(std::uint32_t units) override { waited += units; }

  std::vector<std::uint32_t> base;
  std::vector<std::uint32_t> data;
  std::string trace;  // Data bits, reads, and control words in brackets.
  int data_bit = 0;
  std::uint32_t incoming = 0;
  std::vector<std::uint32_t> lines{0x0001767E};
  std::uint32_t held_high = 0;
  std::uint32_t waited = 0;
};

TEST(BaseRegisterDevices, PotsShiftUnderTheirSelectAndKeepTheSource) {
  Wire wire;
  dqPCIAD7376 pot(&wire);
  pot.selectHigh = 1;
  pot.selectLow = 5;
  pot.WriteTrim(0, 0xD3);  // The top bit is not the pot's.
  // The source is 0x6800: selectHigh 1 gives 0x4000 and selectLow 5 gives 5 << 11 = 0x2800. 0x0200
  // is the select and 0x8000 the data, so after two zeros the words spell 1010011, which is 0xD3
  // without its top bit. The last word drops the select but keeps the source.
  EXPECT_THAT(wire.base, ElementsAre(0x6A00, 0x6A00, 0xEA00, 0x6A00, 0xEA00, 0x6A00, 0x6A00, 0xEA00,
                                     0xEA00, 0x6800));
  EXPECT_EQ(wire.waited, 10u);

  wire.base.clear();
  dqPCIAD8402(&wire).WriteTrim(1, 0xA5);
  // Two address bits, 01, then 10100101 for 0xA5, and a last word that releases the select.
  EXPECT_THAT(wire.base, ElementsAre(0x0200, 0x8200, 0x8200, 0x0200, 0x8200, 0x0200, 0x0200, 0x8200,
                                     0x0200, 0x8200, 0x0000));
}

TEST(BaseRegisterDevices, DacsLoadWithAPulseOfTheirOwn) {
  Wire wire;
  dqPCIDAC8800 octal(&wire);
  octal.selectHigh = 1;
  octal.Write(6, 0x83);
  // The bits are 110 for address 6 and 10000011 for 0x83, sent without a select bit. The load
  // pulse, 0x0100, rises only after the last bit and falls again in the final word.
  EXPECT_THAT(wire.base, ElementsAre(0xC000, 0xC000, 0x4000, 0xC000, 0x4000, 0x4000, 0x4000, 0x4000,
                                     0x4000, 0xC000, 0xC000, 0x4100, 0x4000));

  wire.base.clear();
  dqPCIDAC08 parallel(&wire);
  parallel.selectLow = 2;
  parallel.Write(0x80);
  EXPECT_THAT(wire.base, ElementsAre(0x1400, 0x1080));
}

// Each access waits 1 unit, each line change 10 more, and some devices 10 after a field.
TEST(SerialLineDevices, FramesAndWaits) {
  // The source shows up in the control words: with 0x18 set, 0x201 becomes 0x219 and 0x40 becomes
  // 0x58.
  const auto with_source = [](auto device, std::uint8_t address) {
    device.selectLow = 0x18;
    device.Write(address, 0xA3);
  };
  const struct {
    std::function<void(Wire*)> write;
    int data_bit;
    // The MAX515 row shows 0x7FF cut to ten bits and followed by two zeros. The EEPROM row has two
    // frames, because a serial EEPROM of this kind ignores writes until it gets an enable frame:
    // first 100 with the address bits high, then 101, address 0x21 and data 0x12AB.
    const char* trace;
    // This follows from the trace, where each bit and each bracketed word is one access of 1 + 10
    // units. The AD8402 row has ten bits and two control words, 12 * 11, plus 10 after each of its
    // two fields.
    std::uint32_t waited;
  } cases[] = {
      {[&](Wire* w) { with_source(dqPCIDAC8800XY(w, 0x201, 0x200, kControl, kData, 7), 5); }, 7,
       "101"
       "10100011[219][218]",
       13 * 11},
      {[&](Wire* w) { with_source(dqPCIDAC8804(w, 0x201, 0x200, kControl, kData, 7), 9); }, 7,
       "[219]1001"
       "10100011[218]",
       14 * 11},
      {[&](Wire* w) { with_source(dqPCIAD8402PLX(w, 0x42, 0x40, kControl, kData, 7), 1); }, 7,
       "[5A]01"
       "10100011[58]",
       12 * 11 + 20},
      {[](Wire* w) { dqPCIREFDAC(w, 0x7C, 0x7E, kControl, kData).Write(0x1234); }, 0,
       "[7C]0001001000110100[7E]", 18 * 11},
      {[](Wire* w) { dqMAX515(w, 0x3E, 0x7E, kControl, kData).Write(0x7FF); }, 0,
       "[3E]111111111100[7E]", 14 * 11},
      {[](Wire* w) { dqPCIEEPROM(w, 0x7F, 0x7E, kControl, kData).Write(0x12AB, 0x21); }, 0,
       "[7F]10011111111[7E]"
       "[7F]101"
       "00100001"
       "0001001010101011[7E]",
       42 * 11 + 10 + 1000},
  };
  for (const auto& [write, data_bit, trace, waited] : cases) {
    Wire wire;
    wire.data_bit = data_bit;
    write(&wire);
    EXPECT_EQ(wire.trace, trace);
    EXPECT_EQ(wire.waited, waited) << trace;
  }
}

TEST(SerialLineDevices, ADacThatShiftsWhileSelectedRepeatsItsSelectInEveryDataWord) {
  Wire wire;
  dqPCIDAC8804(&wire, 0x201, 0x200, kControl, kData, 7).Write(8, 0);
  // Bit 7 carries address 8, binary 1000, so it is set in the first word and clear in the second.
  // The select bits 0x201 stay set in both.
  EXPECT_EQ(wire.data[0], 0x381u);
  EXPECT_EQ(wire.data[1], 0x301u);
}

TEST(MorvekRecord, KeepsFourCodesInTwoWordsLowByteFirst) {
  Wire wire;
  dqPCIEEPROM eeprom(&wire, 0x7F, 0x7E, kControl, kData);
  dqMorvekCalCoeff record(7);
  EXPECT_EQ(record.b0 | record.b1 | record.b2 | record.b3, 0);

  // Drops whatever was sent while the device was built. The write frames further down then come
  // without the enable frame that precedes the write in the table above.
  wire.trace.clear();
  wire.incoming = 0x0180'FE02;
  record.Read(&eeprom);
  EXPECT_EQ(wire.trace,
            "[7F]11000000111????????????????[7E]"
            "[7F]11000001000????????????????[7E]");
  // The first word read is 0x0180, so b0 gets its low byte 0x80 and b1 its high byte 0x01. The
  // second, 0xFE02, fills b2 and b3 in the same way.
  EXPECT_THAT((std::vector{record.b0, record.b1, record.b2, record.b3}),
              ElementsAre(0x80, 0x01, 0x02, 0xFE));

  wire.trace.clear();
  record.Write(&eeprom);
  EXPECT_EQ(wire.trace,
            "[7F]101000001110000000110000000[7E]"
            "[7F]101000010001111111000000010[7E]");
}

// The data line at each rising clock edge, with "|" where the chip select rises.
std::string MicrowireTrace(const std::vector<std::uint32_t>& lines) {
  std::string trace;
  // An edge needs a word and its predecessor, so the loop starts at 1. Element 0 is the value the
  // register held before the driver wrote to it.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::uint32_t rising = lines[i] & ~lines[i - 1];
    if ((rising & 0x0200'0000) != 0) trace += '|';
    if ((rising & 0x0100'0000) != 0) trace += (lines[i] & 0x0400'0000) != 0 ? '1' : '0';
    EXPECT_EQ(lines[i] & 0x00FF'FFFF, 0x0001'767Eu) << "The other bits must stay.";
  }
  return trace;
}

TEST(PlxEeprom, AWriteIsEnabledPolledAndDisabledAgain) {
  for (const bool ready : {true, false}) {
    Wire wire;
    // Bit 27 is the line that is polled after a write. Held high, it ends the polling after one
    // wait of 10 units; held low, polling stops after 2000 waits, and the disable frame still goes
    // out.
    wire.held_high = ready ? 0x0800'0000 : 0;
    dqPLXEEPROM(&wire, kPlxControlRegister).Write(0x8001, 0x1A05);
    // Only the low byte of address 0x1A05 is sent, as 00000101. The bar right after the data is
    // the select rising again for the poll, during which no bit is clocked.
    EXPECT_EQ(MicrowireTrace(wire.lines),
              "|10011000000"
              "|10100000101"
              "1000000000000001|"
              "|10000000000");
    EXPECT_EQ(wire.waited, (ready ? 1 : 2000) * 10 + 10000u);
  }
}

TEST(PlxEeprom, AReadClocksSixteenBitsAndGroundIsNotStored) {
  Wire wire;
  wire.held_high = 0x0800'0000;
  dqPLXEEPROM eeprom(&wire, kPlxControlRegister);
  // Neither call for reference 0 reaches the lines: the trace below holds just the frame of the
  // plain read, 110 and address 0x40, then sixteen clocks with the data line low.
  eeprom.WriteReference(48, 0, 1.0f);
  EXPECT_EQ(eeprom.ReadReference(48, 0), 0.0f);
  EXPECT_EQ(eeprom.Read(0x1A40), 0xFFFF);
  EXPECT_EQ(MicrowireTrace(wire.lines), "|11001000000" + std::string(16, '0'));
}

TEST(TwoWireBus, ATrimDacGetsItsPointerAndTenBitsBetweenStartAndStop) {
  Wire wire;
  dqPLXEEPROMU0 bus(&wire, kPlxControlRegister);
  dqAD5315(0x18, &bus).Write(8, 0x7FF);

  std::string trace;
  // Both lines are inverted in the register, so a clear bit means a high line. The loop samples
  // data where the clock rises; a data change while the clock stays high is a start if it falls
  // and a stop if it rises.
  const auto clock = [&](std::size_t i) { return (wire.lines[i] & 0x0001'0000) == 0; };
  const auto data = [&](std::size_t i) { return (wire.lines[i] & 0x0400'0000) == 0; };
  for (std::size_t i = 2; i < wire.lines.size(); ++i) {
    if (clock(i) && !clock(i - 1)) trace += data(i) ? '1' : '0';
    if (clock(i) && clock(i - 1) && data(i) != data(i - 1)) trace += data(i) ? 'P' : 'S';
  }
  // Each group is a byte and a ninth clock with the line released, seen here as 1: 0x18, the
  // pointer 0x08, then 0x2F and 0xFC. The last two hold 0x7FF cut to ten bits, 0x3FF << 2, under a
  // leading 0010. The final 0 is the clock rising for the stop.
  EXPECT_EQ(trace,
            "S000110001"
            "000010001"
            "001011111"
            "111111001"
            "0P");
  // Start, 36 clocks, 18 released lines, 3 gaps, stop.
  EXPECT_EQ(wire.waited, (2 + 36 * 3 + 18 + 3 + 4) * 250u);
}

}  // namespace
