#pragma once

#include <cstdint>

#include "pci_auto/devices/cal_mechanism.h"

// Base of the devices that have their chip select in a control register and their serial line in a
// data register, which may be the same one.
//
// There is no clock bit: each write of the data register sends a bit, and each read fetches one.
// Every bit sent and every change of the chip select is followed by 100 microseconds.
class dqPCISERIALDEV : public dqPCICalMechanism {
 public:
  dqPCISERIALDEV(dqCalDevHelper* helper, std::uint16_t select_pattern,
                 std::uint16_t deselect_pattern, std::uint32_t control_register,
                 std::uint32_t data_register, std::uint32_t data_bit_position,
                 std::uint32_t address_bits = 0, std::uint32_t data_bits = 0)
      : dqPCICalMechanism(helper, address_bits, data_bits),
        selectPattern(select_pattern),
        deselectPattern(deselect_pattern),
        controlRegister(control_register),
        dataRegister(data_register),
        dataBitPosition(data_bit_position) {}

  void WriteData(std::uint8_t data) override;
  // Both patterns are written together with the control bits.
  virtual void Select();
  virtual void Deselect();
  // The low `bits` bits, most significant first.
  virtual void SerialOut(std::uint16_t value, int bits);
  virtual std::uint16_t SerialIn(int bits);
  void SendAddress(std::uint32_t address);

  std::uint16_t selectPattern;
  std::uint16_t deselectPattern;
  std::uint32_t controlRegister;
  std::uint32_t dataRegister;
  std::uint32_t dataPattern = 0;  // The other bits of the data register, held while bits are sent.
  std::uint32_t dataBitPosition;
};
