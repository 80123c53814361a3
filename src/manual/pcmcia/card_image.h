#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// A card's attribute memory as the socket driver delivers it.
//
//   0x000 to 0x1FF  the first area of the card information structure (CIS)
//   0x200 to 0x3FF  no part of the structure: never to be changed
//   0x400 to 0x5FF  the second area, reached by a long link
//
// Only the even bytes belong to the structure.
namespace cis {

constexpr std::size_t kStride = 2;  // Image bytes for each byte of the structure.
constexpr std::size_t kFirstAreaEnd = 0x200;
constexpr std::size_t kSecondArea = 0x400;
constexpr std::size_t kImageSize = 0x600;

using Image = std::array<std::uint8_t, kImageSize>;

// Wide enough for twice any 32-bit address that a damaged link may hold.
using Offset = std::uint64_t;

constexpr bool BetweenAreas(Offset offset) {
  return offset >= kFirstAreaEnd && offset < kSecondArea;
}

// Where a tuple really starts that would start at `offset`.
constexpr Offset TupleStart(Offset offset) { return BetweenAreas(offset) ? kSecondArea : offset; }

// The number that up to four bytes hold, lowest byte first.
constexpr std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

}  // namespace cis
