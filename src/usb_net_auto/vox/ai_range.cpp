/*
 * Looks up the text and voltage limits of a range code in one constant table and converts volts to
 * converter counts from those limits. A code without a row leads to the shared kInvalid row, which
 * the conversion recognizes by its address.
 */
#include "usb_net_auto/vox/ai_range.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "device_interface/device_library.h"

namespace {

struct Row {
  int code;
  const char* text;
  double low;
  double high;
};

constexpr Row kInvalid = {0, "Invalid Range", -9999, -9999};

// The +/-30 V row has the text of an invalid range but real limits, so volts on it still convert.
constexpr Row kRows[] = {
    {dq::kBip5Volts, "+/- 5 Volts", -5, 5},
    {dq::kBip10Volts, "+/- 10 Volts", -10, 10},
    {dq::kBip2_5Volts, "+/- 2.5 Volts", -2.5, 2.5},
    {dq::kBip1_25Volts, "+/- 1.25 Volts", -1.25, 1.25},
    {dq::kBip1Volts, "+/- 1 Volts", -1, 1},
    {dq::kBip0_625Volts, "+/- 0.625 Volts", -0.625, 0.625},
    {dq::kBip0_5Volts, "+/- 0.5 Volts", -0.5, 0.5},
    {dq::kBip0_1Volts, "+/- 0.1 Volts", -0.1, 0.1},
    {dq::kBip1_67Volts, "+/- 1.67 Volts", -1.67, 1.67},
    {dq::kBip0_25Volts, "+/- 0.25 Volts", -0.25, 0.25},
    {dq::kBip0_2Volts, "+/- 0.2 Volts", -0.2, 0.2},
    {dq::kBip2Volts, "+/- 2 Volts", -2, 2},
    {dq::kBip20Volts, "+/- 20 Volts", -20, 20},
    {dq::kBip4Volts, "+/- 4 Volts", -4, 4},
    {dq::kBip0_312Volts, "+/- 0.312 Volts", -0.3125, 0.3125},
    {dq::kBip0_156Volts, "+/- 0.156 Volts", -0.15625, 0.15625},
    {dq::kBip0_078Volts, "+/- 0.078 Volts", -0.078125, 0.078125},
    {dq::kBip30Volts, kInvalid.text, -30, 30},
    {dq::kUni10Volts, "0 - 10 Volts", 0, 10},
    {dq::kUni5Volts, "0 - 5 Volts", 0, 5},
    {dq::kUni2_5Volts, "0 - 2.5 Volts", 0, 2.5},
    {dq::kUni2Volts, "0 - 2 Volts", 0, 2},
    {dq::kUni1_25Volts, "0 - 1.25 Volts", 0, 1.25},
    {dq::kUni1Volts, "0 - 1 Volts", 0, 1},
    {dq::kUni0_1Volts, "0 - 0.1 Volts", 0, 0.1},
    {dq::kUni1_67Volts, "0 - 1.67 Volts", 0, 1.67},
    {dq::kUni0_5Volts, "0 - 0.5 Volts", 0, 0.5},
    {dq::kUni0_25Volts, "0 - 0.25 Volts", 0, 0.25},
    {dq::kUni0_2Volts, "0 - 0.2 Volts", 0, 0.2},
    {dq::kUni4Volts, "0 - 4 Volts", 0, 4},
};

const Row& RowOf(int code) {
  const Row* row = std::ranges::find(kRows, code, &Row::code);
  return row != std::end(kRows) ? *row : kInvalid;
}

}  // namespace

const char* AIRange::RangeText(int code) { return RowOf(code).text; }
double AIRange::MinVolts(int code) { return RowOf(code).low; }
double AIRange::MaxVolts(int code) { return RowOf(code).high; }

double AIRange::VoltsToCounts(int code, double volts) const {
  const Row& row = RowOf(code);
  // The limits of kInvalid are equal, so going on would divide by zero.
  if (&row == &kInvalid) return 0;
  // Scales the distance from the lower limit by 2^Bits. At 12 bits on +/-10 V, 2.5 V gives 12.5 x
  // 4096 / 20 = 2560, and 10 V gives 4096, one above the highest code.
  return std::ldexp(volts - row.low, static_cast<int>(Bits)) / (row.high - row.low);
}

std::int32_t AIRange::VoltsToCountsRounded(int code, double volts) const {
  using Limits = std::numeric_limits<std::int32_t>;
  // Clamping comes before the cast because converting a double outside the integer's range is
  // undefined. NaN would pass through the clamp unchanged.
  return static_cast<std::int32_t>(
      std::clamp<double>(VoltsToCounts(code, volts), Limits::min(), Limits::max()));
}
