#pragma once

#include <cstdint>

#include "pci_auto/devices/register_helpers.h"

// Base of every serially programmed device: trim pots, trim DACs and serial EEPROMs.
//
// In this form each bit is one word written to the helper's base register: the bit itself in bit
// 15, the owner's select flag and select code in bits 14 and 11 to 13, and the device's control
// bits below them. The write is the clock. The devices cannot be read back, and report nothing.
// The helper must outlive the device.
class dqPCICalMechanism {
 public:
  explicit dqPCICalMechanism(dqCalDevHelper* helper) : dqPCICalMechanism(helper, 0, 0) {}
  virtual ~dqPCICalMechanism() = default;

  // The low `bits` bits, most significant first.
  virtual void ShiftOut(std::uint8_t value, int bits);
  virtual void WriteAddress(std::uint8_t address);
  virtual void WriteData(std::uint8_t data);
  // WriteRegister, WriteBit and ReadRegister wait 10 microseconds after their access.
  virtual void WriteRegister(std::uint32_t offset, std::uint16_t value);
  virtual void WriteBit(std::uint16_t bit);

  void SelectDevice();
  void ReleaseDevice();
  // Sets one wiper of a pot.
  void WriteTrim(std::uint8_t address, std::uint8_t data);
  std::uint16_t ReadRegister(std::uint32_t offset);
  void Outdw(std::uint32_t offset, std::uint32_t value) { devHelper->Outdw(offset, value); }
  std::uint32_t Indw(std::uint32_t offset) { return devHelper->Indw(offset); }
  void Delay(std::uint32_t units) { devHelper->Delay(units); }

  unsigned TopCode() const { return (1u << dataBits) - 1; }

  std::uint32_t addressBits;
  std::uint32_t dataBits;
  std::uint32_t controlBits = 0;
  // The select code and the select flag. The device shares its register with the switches of the
  // calibration source, so the owner says here how they are to stand during and after a write.
  std::uint8_t selectLow = 0;
  std::uint8_t selectHigh = 0;

 protected:
  dqPCICalMechanism(dqCalDevHelper* helper, std::uint32_t address_bits, std::uint32_t data_bits)
      : addressBits(address_bits), dataBits(data_bits), devHelper(helper) {}

  // Sets the control bits and writes one word that carries them.
  void WriteControl(std::uint32_t bits);

 private:
  dqCalDevHelper* devHelper;
};
