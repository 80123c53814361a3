#include "pci_auto/devices/plx_eeprom.h"

#include <bit>

namespace {

// The control register, as the EEPROM sees it.
constexpr std::uint32_t kClock = 1u << 24;
constexpr std::uint32_t kChipSelect = 1u << 25;
constexpr std::uint32_t kDataToEeprom = 1u << 26;
constexpr std::uint32_t kDataFromEeprom = 1u << 27;
// And as the two-wire bus does, through inverters. The EEPROM's traffic holds the bus's clock low,
// so that no device there takes the shared data line for a start condition.
constexpr std::uint32_t kBusClockLow = 1u << 16;
constexpr std::uint32_t kBusDataLow = kDataToEeprom;

// A start bit, two opcode bits and the address.
constexpr int kFrameBits = 11;
constexpr std::uint16_t kEnableWrite = 0x4C0;
constexpr std::uint16_t kWrite = 0x500;
constexpr std::uint16_t kRead = 0x600;
constexpr std::uint16_t kDisableWrite = 0x400;
constexpr std::uint32_t kAddressMask = 0xFF;

constexpr int kReadyPolls = 2000;
constexpr std::uint32_t kReadyPollDelay = 10;
constexpr std::uint32_t kWriteCycleDelay = 100 * DQDelay::kUnitsPerMs;
constexpr std::uint32_t kBusDelay = 250;

}  // namespace

void dqPLXEEPROM::Write(std::uint16_t word, std::uint32_t address) {
  SendCommand(kEnableWrite);
  SendCommand(kWrite | (address & kAddressMask));
  WriteWord(word);
  SendCommand(kDisableWrite);
  Delay(kWriteCycleDelay);
}

std::uint16_t dqPLXEEPROM::Read(std::uint32_t address) {
  SendCommand(kRead | (address & kAddressMask));
  return ReadWord();
}

void dqPLXEEPROM::WriteFloat(float value, std::uint32_t address) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  Write(static_cast<std::uint16_t>(bits), address);
  Write(static_cast<std::uint16_t>(bits >> 16), address + 1);
}

float dqPLXEEPROM::ReadFloat(std::uint32_t address) {
  const std::uint32_t low = Read(address);
  const std::uint32_t high = Read(address + 1);
  return std::bit_cast<float>(high << 16 | low);
}

void dqPLXEEPROM::WriteReference(std::uint32_t first_address, unsigned index, float volts) {
  if (index > 0) WriteFloat(volts, first_address + 2 * (index - 1));
}

float dqPLXEEPROM::ReadReference(std::uint32_t first_address, unsigned index) {
  return index > 0 ? ReadFloat(first_address + 2 * (index - 1)) : 0.0f;
}

void dqPLXEEPROM::SendCommand(std::uint16_t frame) {
  const std::uint32_t lines =
      (Indw(controlRegister) & ~(kClock | kDataToEeprom)) | kChipSelect | kBusClockLow;
  Reselect(lines);
  SendBits(lines, frame, kFrameBits);
}

void dqPLXEEPROM::WriteWord(std::uint16_t word) {
  const std::uint32_t lines = (Indw(controlRegister) & ~kDataToEeprom) | kBusClockLow;
  SendBits(lines, word, dataBits);
  // Deselecting starts the programming. Selected again, the chip shows when it is ready.
  Reselect(lines);
  for (int poll = 0; poll < kReadyPolls; ++poll) {
    Delay(kReadyPollDelay);
    if ((Indw(controlRegister) & kDataFromEeprom) != 0) break;
  }
}

std::uint16_t dqPLXEEPROM::ReadWord() {
  std::uint16_t word = 0;
  for (unsigned bit = 0; bit < dataBits; ++bit) {
    ClockPulse();
    word = word << 1 | ((Indw(controlRegister) & kDataFromEeprom) != 0 ? 1 : 0);
  }
  return word;
}

void dqPLXEEPROM::ClockPulse() {
  const std::uint32_t lines = Indw(controlRegister) | kBusClockLow;
  Outdw(controlRegister, lines | kClock);
  Outdw(controlRegister, lines & ~kClock);
}

void dqPLXEEPROM::SendBits(std::uint32_t lines, std::uint16_t value, int bits) {
  for (int bit = bits - 1; bit >= 0; --bit) {
    Outdw(controlRegister, (value >> bit & 1) != 0 ? lines | kDataToEeprom : lines);
    ClockPulse();
  }
}

void dqPLXEEPROM::Reselect(std::uint32_t lines) {
  Outdw(controlRegister, lines & ~kChipSelect);
  Outdw(controlRegister, lines);
}

void dqPLXEEPROMU0::Write(std::uint8_t address, const std::uint8_t* bytes, unsigned count) {
  SendStart();
  SendByte(address);
  for (unsigned i = 0; i < count; ++i) {
    Delay(kBusDelay);
    SendByte(bytes[i]);
  }
  SendStop();
}

// Data falls while the clock is high.
void dqPLXEEPROMU0::SendStart() {
  const std::uint32_t both_high = Indw(controlRegister) & ~(kBusClockLow | kBusDataLow);
  Drive(both_high);
  Drive(both_high | kBusDataLow);
  Outdw(controlRegister, both_high | kBusDataLow | kBusClockLow);
}

// Data rises while the clock is high.
void dqPLXEEPROMU0::SendStop() {
  const std::uint32_t data_low = Indw(controlRegister) | kBusDataLow;
  Delay(kBusDelay);
  Drive(data_low);
  Drive(data_low & ~kBusClockLow);
  Drive(data_low & ~(kBusClockLow | kBusDataLow));
}

void dqPLXEEPROMU0::SendByte(std::uint8_t byte) {
  for (int bit = 7; bit >= 0; --bit) SendBit((byte >> bit & 1) != 0);
  SendBit(true);  // The line is left to the device for its acknowledge.
}

void dqPLXEEPROMU0::SendBit(bool one) {
  const std::uint32_t data_high = Indw(controlRegister) & ~kBusDataLow;
  // The line is pulled down at once, but takes time to rise.
  if (one) {
    Drive(data_high);
  } else {
    Outdw(controlRegister, data_high | kBusDataLow);
  }
  ClockPulse();
}

void dqPLXEEPROMU0::ClockPulse() {
  const std::uint32_t lines = Indw(controlRegister);
  Delay(kBusDelay);
  Drive(lines & ~kBusClockLow);
  Drive(lines | kBusClockLow);
}

void dqPLXEEPROMU0::Drive(std::uint32_t lines) {
  Outdw(controlRegister, lines);
  Delay(kBusDelay);
}
