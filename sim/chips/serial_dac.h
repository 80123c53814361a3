#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sim {

// The digital half of a serial trim DAC, reference DAC or digital pot: a shift register and a latch
// for each channel. A frame is the address and then the code, most significant bit first.
//
// When the chip shifts and what loads it is the board's wiring. Like the chip, it keeps only the
// last bits that it was given.
class SerialDac {
 public:
  // Every channel starts at mid-scale.
  SerialDac(int address_bits, int data_bits) : data_bits_(data_bits), codes_(1u << address_bits) {
    PowerCycle();
  }

  void Shift(bool bit) { frame_ = frame_ << 1 | (bit ? 1 : 0); }
  void Load() { Set((frame_ >> data_bits_) % codes_.size(), frame_); }

  unsigned code(unsigned channel = 0) const { return codes_.at(channel); }
  // As a frame would. This is how the device library loads the stored codes.
  void Set(unsigned channel, unsigned code) { codes_.at(channel) = code % (1u << data_bits_); }
  void PowerCycle() {
    frame_ = 0;
    std::ranges::fill(codes_, 1u << (data_bits_ - 1));
  }

 private:
  int data_bits_;
  std::uint32_t frame_ = 0;
  std::vector<unsigned> codes_;
};

}  // namespace sim
