#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device_interface/device_library.h"

// An input range of a PCMCIA card.
struct CardRange {
  bool bipolar() const { return reference_at != 0; }

  std::uint16_t select_code;  // In the card's control word.
  std::uint8_t id;            // In a factor record.
  // The data offset, in the factory's tuple of references, of the range's float for the first
  // reference point. 0 for a unipolar range, which is not measured.
  std::size_t reference_at;
};

// In the order of a field calibration. Each unipolar range takes its drift from the bipolar one
// that stands kBipolarRanges places before it.
inline constexpr std::array<CardRange, 8> kCardRanges = {{
    {0x800, dq::kBip10Volts, 1},
    {0x000, dq::kBip5Volts, 6},
    {0x100, dq::kBip2_5Volts, 15},
    {0x200, dq::kBip1_25Volts, 20},
    {0x400, dq::kUni10Volts, 0},
    {0x500, dq::kUni5Volts, 0},
    {0x600, dq::kUni2_5Volts, 0},
    {0x700, dq::kUni1_25Volts, 0},
}};
constexpr std::size_t kBipolarRanges = 4;

// The only range on which the second reference point is measured, and where its float lies.
inline constexpr const CardRange& kFiveVoltRange = kCardRanges[1];
constexpr std::size_t kSecondReferenceAt = 10;

// Null where `ranges` has none with this select code.
inline const CardRange* FindCardRange(unsigned select_code,
                                      std::span<const CardRange> ranges = kCardRanges) {
  const auto range = std::ranges::find(ranges, select_code, &CardRange::select_code);
  return range != ranges.end() ? &*range : nullptr;
}
