#pragma once

#include <cstdint>

#include "pci_auto/devices/serial_device.h"

// The Morvek boards' serial EEPROM: 256 words of 16 bits, on bit 0 of the data register.
//
// Constructing it enables writing, and nothing disables it again. A write blocks for 10 ms and
// reports nothing.
class dqPCIEEPROM : public dqPCISERIALDEV {
 public:
  dqPCIEEPROM(dqCalDevHelper* helper, std::uint16_t select_pattern, std::uint16_t deselect_pattern,
              std::uint32_t control_register, std::uint32_t data_register);

  virtual void Write(std::uint16_t word, std::uint32_t address);
  std::uint16_t Read(std::uint32_t address);
  void EnableWrite();

 private:
  void SendWord(std::uint16_t word);
};

// The four trim codes of one output on one range. They are kept in two words, b0 and b2 in the low
// bytes. Both operations log the words.
class dqMorvekCalCoeff {
 public:
  explicit dqMorvekCalCoeff(std::uint32_t address) : address_(address) {}

  void Write(dqPCIEEPROM* eeprom) const;
  void Read(dqPCIEEPROM* eeprom);

  std::uint8_t b0 = 0;
  std::uint8_t b1 = 0;
  std::uint8_t b2 = 0;
  std::uint8_t b3 = 0;

 private:
  std::uint32_t address_;
};

// A code for a reference DAC, which the factory measured and stored.
class dqPCIVREF {
 public:
  explicit dqPCIVREF(std::uint32_t address) : address_(address) {}

  std::uint16_t Read(dqPCIEEPROM* eeprom) const { return eeprom->Read(address_); }

 private:
  std::uint32_t address_;
};
