#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sim {

// Listens to the lines of a two-wire bus, as the devices on it do.
//
// Data that falls while the clock is high starts a transfer, and data that rises then ends it. In
// between, each rising clock takes a bit, and every ninth is the acknowledge. Where both lines
// change at once, the data counts as having changed while the clock was low.
class TwoWireBus {
 public:
  using Transfer = std::vector<std::uint8_t>;  // The address byte comes first.

  // Takes the levels of the lines. Returns a transfer that has just ended.
  std::optional<Transfer> Drive(bool clock, bool data) {
    const bool clock_was_high = std::exchange(clock_, clock);
    const bool data_changed = std::exchange(data_, data) != data;
    if (clock && clock_was_high && data_changed) {
      bits_ = 0;
      if (data) return std::exchange(transfer_, std::nullopt);
      transfer_.emplace();
    } else if (clock && !clock_was_high && transfer_) {
      byte_ = byte_ << 1 | (data ? 1 : 0);
      if (++bits_ % kClocksPerByte == kClocksPerByte - 1) transfer_->push_back(byte_);
    }
    return std::nullopt;
  }

 private:
  static constexpr int kClocksPerByte = 9;

  bool clock_ = false;
  bool data_ = true;
  std::optional<Transfer> transfer_;
  std::uint8_t byte_ = 0;
  int bits_ = 0;
};

}  // namespace sim
