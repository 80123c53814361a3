#pragma once

#include <cstdint>

#include "sim/chips/microwire_eeprom.h"

namespace sim {

// The 32-bit control register of a PLX bridge, with the serial EEPROM that hangs on it.
class PlxControl {
 public:
  static constexpr std::uint32_t kOffset = 0x6C;  // From base address 0.

  void Write(std::uint32_t value) {
    const bool rising_edge = (value & ~lines_ & kClock) != 0;
    lines_ = value & ~kDataFromEeprom;
    eeprom_.Select((value & kChipSelect) != 0);
    if (rising_edge) eeprom_.Clock(data_to_eeprom());
  }
  std::uint32_t Read() { return lines_ | (eeprom_.DataOut() ? kDataFromEeprom : 0); }

  // The two pins that a board may also use for a bus of its own.
  bool user_output() const { return (lines_ & kUserOutput) != 0; }
  bool data_to_eeprom() const { return (lines_ & kDataToEeprom) != 0; }

  MicrowireEeprom& eeprom() { return eeprom_; }
  const MicrowireEeprom& eeprom() const { return eeprom_; }

  void PowerCycle() {
    lines_ = kAfterReset;
    eeprom_.PowerCycle();
  }

 private:
  static constexpr std::uint32_t kUserOutput = 1u << 16;
  static constexpr std::uint32_t kClock = 1u << 24;
  static constexpr std::uint32_t kChipSelect = 1u << 25;
  static constexpr std::uint32_t kDataToEeprom = 1u << 26;
  static constexpr std::uint32_t kDataFromEeprom = 1u << 27;
  // The low half holds the bridge's bus command codes, which a write must leave as they are.
  static constexpr std::uint32_t kAfterReset = kUserOutput | 0x767E;

  std::uint32_t lines_ = kAfterReset;
  MicrowireEeprom eeprom_;
};

}  // namespace sim
