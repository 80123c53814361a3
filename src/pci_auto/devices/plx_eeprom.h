#pragma once

#include <cstdint>

#include "pci_auto/devices/serial_device.h"

// Offset from base address 0 of the PLX bridge's control register, which carries both devices'
// lines. They change only their own bits of it, and must take turns.
constexpr std::uint32_t kPlxControlRegister = 0x6C;

// Serial EEPROM of 256 words of 16 bits behind the bridge's control register.
//
// A write blocks for about 100 ms and reports nothing: read the word back to know that it held.
// Only the low byte of an address counts.
class dqPLXEEPROM : public dqPCISERIALDEV {
 public:
  dqPLXEEPROM(dqCalDevHelper* helper, std::uint16_t select_pattern, std::uint16_t deselect_pattern,
              std::uint32_t control_register, std::uint32_t data_register,
              std::uint32_t data_bit_position)
      : dqPCISERIALDEV(helper, select_pattern, deselect_pattern, control_register, data_register,
                       data_bit_position, 7, 16) {}
  // As every board wires it.
  dqPLXEEPROM(dqCalDevHelper* helper, std::uint32_t control_register)
      : dqPLXEEPROM(helper, 0, 0, control_register, control_register, 26) {}

  virtual void Write(std::uint16_t word, std::uint32_t address);
  std::uint16_t Read(std::uint32_t address);

  // A single-precision number in two words, the low half at `address`.
  void WriteFloat(float value, std::uint32_t address);
  float ReadFloat(std::uint32_t address);

  // References are such numbers, one after the other from word `first_address`. They count from 1:
  // reference 0 is ground, which reads 0 V and is not stored.
  void WriteReference(std::uint32_t first_address, unsigned index, float volts);
  float ReadReference(std::uint32_t first_address, unsigned index);

 private:
  void SendCommand(std::uint16_t frame);
  void WriteWord(std::uint16_t word);
  std::uint16_t ReadWord();
  void ClockPulse();
  // `lines` is the rest of the register.
  void SendBits(std::uint32_t lines, std::uint16_t value, int bits);
  void Reselect(std::uint32_t lines);
};

// Two-wire bus on the bridge's user output and the EEPROM's data line.
//
// It only writes, at about 70 ms a byte. The acknowledge is clocked but not read, so a device that
// does not answer goes unnoticed.
class dqPLXEEPROMU0 : public dqPCISERIALDEV {
 public:
  dqPLXEEPROMU0(dqCalDevHelper* helper, std::uint16_t select_pattern,
                std::uint16_t deselect_pattern, std::uint32_t control_register,
                std::uint32_t data_register, std::uint32_t data_bit_position)
      : dqPCISERIALDEV(helper, select_pattern, deselect_pattern, control_register, data_register,
                       data_bit_position, 7, 16) {}
  // As every board wires it.
  dqPLXEEPROMU0(dqCalDevHelper* helper, std::uint32_t control_register)
      : dqPLXEEPROMU0(helper, 0, 0, control_register, control_register, 0) {}

  virtual void Write(std::uint8_t address, const std::uint8_t* bytes, unsigned count);

 private:
  void SendStart();
  void SendStop();
  void SendByte(std::uint8_t byte);
  void SendBit(bool one);
  void ClockPulse();
  // Writes the register and gives the lines time to settle.
  void Drive(std::uint32_t lines);
};
