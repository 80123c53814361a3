#pragma once

#include <array>
#include <cstdint>

// Base addresses 0 to 4 of a PCI board.
using PciBaseAddresses = std::array<std::uint32_t, 5>;

// Hands a board's base addresses to an engine's constructor, which copies them.
class dqPCIAddressHelper {
 public:
  virtual ~dqPCIAddressHelper() = default;

  // `index` must be from 0 to 4.
  virtual std::uint32_t BaseAddress(unsigned index) const = 0;

  PciBaseAddresses BaseAddresses() const {
    return {BaseAddress(0), BaseAddress(1), BaseAddress(2), BaseAddress(3), BaseAddress(4)};
  }
};

class dqWCalPCIAddressHelper : public dqPCIAddressHelper {
 public:
  explicit dqWCalPCIAddressHelper(const PciBaseAddresses& addresses) : addresses_(addresses) {}

  std::uint32_t BaseAddress(unsigned index) const override { return addresses_[index]; }

 private:
  PciBaseAddresses addresses_;
};
