/*
 * Converts volts to converter counts by scaling a voltage's distance from the bottom of its range.
 * WholeCounts builds on ExactCounts, while LowWord reduces any finite value to a 16-bit word.
 */
#include "usb_net_auto/common/counts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "device_interface/device_library.h"

namespace {

struct RangeSpan {
  int range;
  double width;  // In volts.
  double shift;  // From 0 V down to the lowest code.
};

// The first row also serves the unknown ranges.
constexpr RangeSpan kSpans[] = {
    {dq::kBip5Volts, 10, 5},        {dq::kBip10Volts, 20, 10}, {dq::kBip2_5Volts, 5, 2.5},
    {dq::kBip1_25Volts, 2.5, 1.25}, {dq::kBip1Volts, 2, 1},    {dq::kBip2Volts, 4, 2},
    {dq::kBip4Volts, 8, 4},         {dq::kUni10Volts, 10, 0},  {dq::kUni5Volts, 5, 0},
    {dq::kUni2_5Volts, 2.5, 0},     {dq::kUni2Volts, 2, 0},    {dq::kUni1_25Volts, 1.25, 0},
    {dq::kUni1Volts, 1, 0},         {dq::kUni4Volts, 4, 0},
};

double CodeCount(unsigned bits) { return bits >= 16 ? 65536 : 4096; }

}  // namespace

double ExactCounts(unsigned bits, int range, double volts) {
  const RangeSpan* span = std::ranges::find(kSpans, range, &RangeSpan::range);
  if (span == std::end(kSpans)) span = kSpans;
  // 2.5 V on +/-10 V with 12 bits gives 4096 * 12.5 / 20 = 2560.
  return CodeCount(bits) * (volts + span->shift) / span->width;
}

std::int32_t WholeCounts(unsigned bits, int range, double volts) {
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(
      std::clamp(ExactCounts(bits, range, volts), kLowest, CodeCount(bits) - 1));
}

std::uint16_t LowWord(double value) {
  // fmod first brings the value within the integer's range: 70000 gives 4464, and -1 wraps to
  // 65535.
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(std::fmod(value, 65536)));
}
