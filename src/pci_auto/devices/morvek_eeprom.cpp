#include "pci_auto/devices/morvek_eeprom.h"

#include "device_interface/log_stream.h"

namespace {

// A start bit and two opcode bits.
constexpr int kCommandBits = 3;
constexpr std::uint16_t kEnableWrite = 0b100;
constexpr std::uint16_t kWrite = 0b101;
constexpr std::uint16_t kRead = 0b110;

constexpr std::uint16_t kEnableWriteAddress = 0xFF;
constexpr std::uint32_t kWriteCycleDelay = 10 * DQDelay::kUnitsPerMs;

void WritePair(dqPCIEEPROM& eeprom, std::uint32_t address, std::uint8_t low, std::uint8_t high) {
  const std::uint16_t word = high << 8 | low;
  eeprom.Write(word, address);
  lout(kLogMemory) << word << endl;
}

void ReadPair(dqPCIEEPROM& eeprom, std::uint32_t address, std::uint8_t& low, std::uint8_t& high) {
  const std::uint16_t word = eeprom.Read(address);
  low = static_cast<std::uint8_t>(word);
  high = static_cast<std::uint8_t>(word >> 8);
  lout(kLogMemory) << word << endl;
}

}  // namespace

dqPCIEEPROM::dqPCIEEPROM(dqCalDevHelper* helper, std::uint16_t select_pattern,
                         std::uint16_t deselect_pattern, std::uint32_t control_register,
                         std::uint32_t data_register)
    : dqPCISERIALDEV(helper, select_pattern, deselect_pattern, control_register, data_register, 0,
                     8, 16) {
  EnableWrite();
}

void dqPCIEEPROM::Write(std::uint16_t word, std::uint32_t address) {
  Select();
  SerialOut(kWrite, kCommandBits);
  SendAddress(address);
  SendWord(word);
  Deselect();
  Delay(kWriteCycleDelay);
}

std::uint16_t dqPCIEEPROM::Read(std::uint32_t address) {
  Select();
  SerialOut(kRead, kCommandBits);
  SendAddress(address);
  const std::uint16_t word = SerialIn(dataBits);
  Deselect();
  return word;
}

void dqPCIEEPROM::EnableWrite() {
  Select();
  SerialOut(kEnableWrite, kCommandBits);
  SerialOut(kEnableWriteAddress, addressBits);
  Deselect();
}

void dqPCIEEPROM::SendWord(std::uint16_t word) { SerialOut(word, dataBits); }

void dqMorvekCalCoeff::Write(dqPCIEEPROM* eeprom) const {
  WritePair(*eeprom, address_, b0, b1);
  WritePair(*eeprom, address_ + 1, b2, b3);
}

void dqMorvekCalCoeff::Read(dqPCIEEPROM* eeprom) {
  ReadPair(*eeprom, address_, b0, b1);
  ReadPair(*eeprom, address_ + 1, b2, b3);
}
