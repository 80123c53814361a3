#pragma once

#include <cstdint>

// The names and limits of the input ranges of the vox and vo devices, at one resolution.
//
// A range code that the table lacks is an "Invalid Range" whose limits are both -9999 V.
struct AIRange {
  static const char* RangeText(int code);
  static double MinVolts(int code);
  static double MaxVolts(int code);

  // Not limited to the converter's codes. 0 on an invalid range.
  double VoltsToCounts(int code, double volts) const;
  // Despite its name it truncates toward zero. `volts` must be a number.
  std::int32_t VoltsToCountsRounded(int code, double volts) const;

  std::uint32_t Bits = 12;
};
