#pragma once

#include <cstdint>
#include <optional>

namespace sim {

// For tests: a calibration memory that misreads once, as a disturbed bus would. One read of one
// address, in the memory's own unit (a byte or a word), gives its value with some bits flipped;
// every read before and after it is right, and what the memory holds does not change.
class ReadFault {
 public:
  // From now on, the read of `address` after `skip` right ones flips the bits of `flip`.
  void Arm(unsigned address, std::uint16_t flip, int skip = 0) {
    address_ = address;
    flip_ = flip;
    skip_ = skip;
    happened_ = false;
  }
  // The bits that this read of `address` flips.
  std::uint16_t Flip(unsigned address) {
    if (address_ != address || skip_-- > 0) return 0;
    address_.reset();
    happened_ = true;
    return flip_;
  }
  // Whether the armed read has misread since.
  bool Happened() const { return happened_; }

 private:
  std::optional<unsigned> address_;
  std::uint16_t flip_ = 0;
  int skip_ = 0;
  bool happened_ = false;
};

}  // namespace sim
