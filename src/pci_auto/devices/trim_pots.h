#pragma once

#include <cstdint>

#include "pci_auto/devices/serial_device.h"

// Digital pot of 128 positions on the base register. Set it with WriteTrim.
class dqPCIAD7376 : public dqPCICalMechanism {
 public:
  explicit dqPCIAD7376(dqCalDevHelper* helper) : dqPCICalMechanism(helper, 1, 7) {}
};

// Two digital pots of 256 positions on the base register. Set them with WriteTrim.
class dqPCIAD8402 : public dqPCICalMechanism {
 public:
  explicit dqPCIAD8402(dqCalDevHelper* helper) : dqPCICalMechanism(helper, 1, 8) {}
};

// The same pair on serial lines. Its select and deselect words carry selectLow.
class dqPCIAD8402PLX : public dqPCISERIALDEV {
 public:
  dqPCIAD8402PLX(dqCalDevHelper* helper, std::uint16_t select_pattern,
                 std::uint16_t deselect_pattern, std::uint32_t control_register,
                 std::uint32_t data_register, std::uint32_t data_bit_position)
      : dqPCISERIALDEV(helper, select_pattern, deselect_pattern, control_register, data_register,
                       data_bit_position, 2, 8) {}

  void Write(std::uint8_t address, std::uint8_t data) {
    controlBits = selectLow;
    Select();
    SendAddress(address);
    WriteData(data);
    Deselect();
  }
};
