/*
 * Keeps a process-wide table from invented 32-bit addresses to lent buffers, and supplies the
 * default drivers. A LentBuffer enters its bytes when made and removes them when destroyed; At
 * finds them in between.
 */
#include "platform/system/drivers.h"

#include <map>

namespace sys {
namespace {

std::map<std::uint32_t, std::span<const std::uint8_t>>& Loans() {
  static std::map<std::uint32_t, std::span<const std::uint8_t>> by_address;
  return by_address;
}

std::uint32_t NewAddress() {
  static std::uint32_t last = 0x10000;
  return ++last;
}

}  // namespace

template <>
Drivers*& Slot<Drivers>() {
  static Drivers none;
  static Drivers* current = &none;
  return current;
}

LentBuffer::LentBuffer(std::span<const std::uint8_t> bytes) : address_(NewAddress()) {
  // Only the span is stored, so the bytes must outlive this object.
  Loans()[address_] = bytes;
}

LentBuffer::~LentBuffer() { Loans().erase(address_); }

std::span<const std::uint8_t> LentBuffer::At(std::uint32_t address) {
  const auto loan = Loans().find(address);
  return loan != Loans().end() ? loan->second : std::span<const std::uint8_t>();
}

}  // namespace sys
