#pragma once

#include <cstdint>

#include "pci_auto/devices/plx_eeprom.h"
#include "pci_auto/devices/serial_device.h"

// Eight 8-bit trim DACs on the base register.
class dqPCIDAC8800 : public dqPCICalMechanism {
 public:
  explicit dqPCIDAC8800(dqCalDevHelper* helper) : dqPCICalMechanism(helper, 3, 8) {}

  void Write(std::uint8_t channel, std::uint8_t code);

 private:
  void Load();
};

// One 8-bit DAC that takes its code in parallel, from the low byte of the base register.
class dqPCIDAC08 : public dqPCICalMechanism {
 public:
  explicit dqPCIDAC08(dqCalDevHelper* helper) : dqPCICalMechanism(helper) {}

  void Write(std::uint8_t code);

 private:
  void Strobe();
};

// Eight 8-bit trim DACs on serial lines. The chip shifts while it is deselected, and a pulse of its
// select loads the last eleven bits. The two words of that pulse carry selectLow.
class dqPCIDAC8800XY : public dqPCISERIALDEV {
 public:
  dqPCIDAC8800XY(dqCalDevHelper* helper, std::uint16_t select_pattern,
                 std::uint16_t deselect_pattern, std::uint32_t control_register,
                 std::uint32_t data_register, std::uint32_t data_bit_position)
      : dqPCISERIALDEV(helper, select_pattern, deselect_pattern, control_register, data_register,
                       data_bit_position, 3, 8) {}

  void WriteAddress(std::uint8_t channel) override { SerialOut(channel, addressBits); }
  void WriteData(std::uint8_t code) override { SerialOut(code, dataBits); }
  virtual void Write(std::uint8_t channel, std::uint8_t code);
};

// Twelve 8-bit trim DACs on serial lines. This chip shifts while it is selected, so every data word
// repeats the select pattern.
class dqPCIDAC8804 : public dqPCIDAC8800XY {
 public:
  dqPCIDAC8804(dqCalDevHelper* helper, std::uint16_t select_pattern, std::uint16_t deselect_pattern,
               std::uint32_t control_register, std::uint32_t data_register,
               std::uint32_t data_bit_position);

  void Write(std::uint8_t channel, std::uint8_t code) override;
};

// A 16-bit reference DAC on bit 0 of the data register. It shifts while it is selected.
class dqPCIREFDAC : public dqPCISERIALDEV {
 public:
  dqPCIREFDAC(dqCalDevHelper* helper, std::uint16_t select_pattern, std::uint16_t deselect_pattern,
              std::uint32_t control_register, std::uint32_t data_register)
      : dqPCISERIALDEV(helper, select_pattern, deselect_pattern, control_register, data_register, 0,
                       3, 8) {}

  virtual void Write(std::uint16_t value);

 protected:
  virtual void SendValue(std::uint16_t value);
};

// A 10-bit reference DAC, whose frame ends with two bits that it ignores.
class dqMAX515 : public dqPCIREFDAC {
 public:
  dqMAX515(dqCalDevHelper* helper, std::uint16_t select_pattern, std::uint16_t deselect_pattern,
           std::uint32_t control_register, std::uint32_t data_register);

 protected:
  void SendValue(std::uint16_t value) override;
};

// Four 10-bit trim DACs on a two-wire bus, which must outlive them. A write takes about 0.3 s.
class dqAD5315 {
 public:
  dqAD5315(std::uint32_t bus_address, dqPLXEEPROMU0* bus) : bus_address_(bus_address), bus_(bus) {}
  virtual ~dqAD5315() = default;

  // Bits 0 to 3 of the mask select DACs A to D. Only the low ten bits of the code are sent.
  void Write(std::uint8_t select_mask, std::uint32_t code);

 private:
  std::uint32_t bus_address_;
  dqPLXEEPROMU0* bus_;
};
