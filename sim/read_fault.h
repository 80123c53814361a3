#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace sim {

// For tests: a calibration memory that misreads once, as a disturbed bus would. One read of one
// address, in the memory's own unit (a byte or a 16-bit word), gives its value with some bits
// flipped; every read before and after it is right, and what the memory holds does not change.
//
// It also notes which addresses are loaded: read before any write to them since `Watch`, so that a
// test knows which words a run takes from the memory rather than reads back after a store. Address
// `a` of a board's `read_fault()` is byte `a * unit()` of its `Stored()`, low byte first.
class ReadFault {
 public:
  explicit ReadFault(unsigned bits = 16) : bits_(bits) {}

  unsigned bits() const { return bits_; }
  unsigned unit() const { return bits_ / 8; }

  // From now on, the read of `address` after `skip` right ones flips the bits of `flip`.
  void Arm(unsigned address, std::uint16_t flip, int skip = 0) {
    address_ = address;
    flip_ = flip;
    skip_ = skip;
    happened_ = false;
  }
  // What a read of `address` that holds `value` gives.
  std::uint16_t Read(unsigned address, std::uint16_t value) {
    if (!written_.contains(address)) loads_.insert(address);
    ++reads_[address];
    if (address_ != address || skip_-- > 0) return value;
    address_.reset();
    happened_ = true;
    return static_cast<std::uint16_t>(value ^ flip_);
  }
  // A write to `address` was asked for, whether or not it held.
  void Wrote(unsigned address) { written_.insert(address); }
  // Whether the armed read has misread since.
  bool Happened() const { return happened_; }

  // Forgets the loads and writes noted so far.
  void Watch() {
    loads_.clear();
    written_.clear();
    reads_.clear();
  }
  const std::set<unsigned>& loads() const { return loads_; }
  // How often `address` has been read since `Watch`.
  int reads(unsigned address) const {
    const auto found = reads_.find(address);
    return found == reads_.end() ? 0 : found->second;
  }

 private:
  unsigned bits_;
  std::optional<unsigned> address_;
  std::uint16_t flip_ = 0;
  int skip_ = 0;
  bool happened_ = false;
  std::set<unsigned> loads_;
  std::set<unsigned> written_;
  std::map<unsigned, int> reads_;
};

}  // namespace sim
