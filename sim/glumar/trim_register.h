#pragma once

#include <cstdint>
#include <optional>

#include "sim/chips/serial_dac.h"

namespace sim {

// A Glumar board's trim register, and the chips on it. Each write clocks bit 15 into the chips that
// are listening, and leaves the calibration source as bits 11 to 14 say.
class GlumarTrimRegister {
 public:
  explicit GlumarTrimRegister(int pot_bits) : pot_(1, pot_bits) {}

  void Write(std::uint16_t word) {
    const bool bit = (word & kSerialData) != 0;
    if ((word_ & kDac08Strobe) != 0) dac08_ = word & 0xFF;
    if ((word & kPotSelect) != 0) pot_.Shift(bit);
    if ((word_ & ~word & kPotSelect) != 0) pot_.Load();
    if ((word & kDac8800Load) != 0) {
      dac8800_.Load();
    } else {
      dac8800_.Shift(bit);
    }
    word_ = word;
  }

  // Nothing while the converter is on the connector.
  std::optional<unsigned> source() const {
    if ((word_ & kCalibrate) == 0) return std::nullopt;
    return word_ >> kSourceShift & 7;
  }
  const SerialDac& pot() const { return pot_; }
  const SerialDac& dac8800() const { return dac8800_; }
  unsigned dac08() const { return dac08_; }

  void PowerCycle() {
    word_ = 0;
    pot_.PowerCycle();
    dac8800_.PowerCycle();
    dac08_ = 0;
  }

 private:
  static constexpr std::uint16_t kSerialData = 0x8000;
  static constexpr std::uint16_t kCalibrate = 0x4000;
  static constexpr int kSourceShift = 11;
  static constexpr std::uint16_t kDac08Strobe = 0x0400;
  static constexpr std::uint16_t kPotSelect = 0x0200;
  static constexpr std::uint16_t kDac8800Load = 0x0100;

  std::uint16_t word_ = 0;
  SerialDac pot_;
  SerialDac dac8800_{3, 8};
  unsigned dac08_ = 0;
};

}  // namespace sim
