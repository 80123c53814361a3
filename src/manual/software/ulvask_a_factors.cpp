/*
 * Fits a straight line to the converter's errors at two applied voltages and hands it to the board
 * as four integer factors, which the functions here can also read back.
 */
#include "manual/software/ulvask_a_factors.h"

#include <algorithm>
#include <cmath>

namespace {

// What a flawless converter reads of the two voltages.
constexpr double kIdealLow = 384;
constexpr double kIdealHigh = 2688;

constexpr double kNoStep = 32767;  // The largest factor, and far beyond the highest code.

// The number of codes over which the error grows by `counts`.
std::int32_t CodesFor(double counts, double gain_error) {
  // Without a gain error there is no step and nothing to divide by. The cap on the next line also
  // keeps the cast in range.
  const double codes = gain_error == 0 ? kNoStep : std::abs(counts / gain_error) + 0.5;
  return static_cast<std::int32_t>(std::min(codes, kNoStep));
}

}  // namespace

std::optional<ulvask_a::Factors> ulvask_a::ReadFactors(dqBoard& board) {
  Factors factors;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    factors[i] = board.AISfwCalFactor(i);
    if (board.Err().ErrNo() != 0) return std::nullopt;
  }
  return factors;
}

ulvask_a::Factors ulvask_a::GetFactors(dqBoard& board) {
  return ReadFactors(board).value_or(Factors{});
}

const dqErrResult& ulvask_a::SetFactors(dqBoard& board, const Factors& factors) {
  return board.SetAISfwCalFactors(factors.data(), factors.size());
}

const dqErrResult& dqPCMUlvaskACalAdjuster::Adjust(const double readings[2]) {
  if (std::trunc(readings[0]) == 0) return ulvask_a::SetFactors(*board_, ulvask_a::kNoCorrection);

  const double low_error = readings[0] - kIdealLow;
  // Readings of 394 and 2700 are 10 and 12 counts high: gain_error is 2/2304, offset 9.67 and
  // start 10. The error reaches 10.5 at code 960 and grows by one more count every 1152 codes,
  // giving {10, 960, 1152, 1}.
  const double gain_error = (low_error - (readings[1] - kIdealHigh)) / (kIdealLow - kIdealHigh);
  const double offset = low_error - kIdealLow * gain_error;
  const auto start = static_cast<std::int32_t>(offset > 0 ? offset + 0.5 : offset - 0.5);
  const double first_threshold = gain_error >= 0 ? start + 0.5 : start - 0.5;
  return ulvask_a::SetFactors(*board_, {start, CodesFor(first_threshold - offset, gain_error),
                                        CodesFor(1, gain_error), gain_error > 0 ? 1 : 0});
}
