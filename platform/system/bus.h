#pragma once

#include <cstdint>

#include "platform/system/service.h"

namespace sys {

// The processor's I/O ports. With no board behind a port, a write is lost and a read gives all
// ones.
class Ports {
 public:
  virtual ~Ports() = default;

  virtual void Out8(std::uint32_t /*port*/, std::uint8_t /*value*/) {}
  virtual void Out16(std::uint32_t /*port*/, std::uint16_t /*value*/) {}
  virtual void Out32(std::uint32_t /*port*/, std::uint32_t /*value*/) {}
  virtual std::uint8_t In8(std::uint32_t /*port*/) { return 0xFF; }
  virtual std::uint16_t In16(std::uint32_t /*port*/) { return 0xFFFF; }
  virtual std::uint32_t In32(std::uint32_t /*port*/) { return 0xFFFFFFFF; }
};

// Board registers mapped into memory, by 32-bit bus address. Unclaimed addresses behave as
// unclaimed ports do.
class MappedMemory {
 public:
  virtual ~MappedMemory() = default;

  virtual void Store16(std::uint32_t /*address*/, std::uint16_t /*value*/) {}
  virtual void Store32(std::uint32_t /*address*/, std::uint32_t /*value*/) {}
  virtual std::uint16_t Load16(std::uint32_t /*address*/) { return 0xFFFF; }
  virtual std::uint32_t Load32(std::uint32_t /*address*/) { return 0xFFFFFFFF; }
};

template <>
Ports*& Slot<Ports>();
template <>
MappedMemory*& Slot<MappedMemory>();

}  // namespace sys
