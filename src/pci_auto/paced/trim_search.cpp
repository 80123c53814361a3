/*
 * Finds the code of an 8-bit trim through a callback that sets a code and returns its measurement.
 * BisectTrim halves the range and leaves a bracket that NearerBound can settle, while StepTrim
 * walks from a start code and uses Revisits to notice that it swings about the target. The code
 * returned need not be the one last set, so the final write is left to the caller.
 */
#include "pci_auto/paced/trim_search.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool WantsHigherCode(Sense sense, double error) {
  return sense == Sense::kRaises ? error < 0 : error > 0;
}

}  // namespace

TrimBracket BisectTrim(const BisectionRule& rule, double target, const TrimMeasure& measure) {
  TrimBracket bracket;
  int low = kBottomCode;
  // One past the top code, so that the first midpoint is 128 and 255 can be reached. Readings that
  // keep asking for more try 128, 192, 224, 240, 248, 252, 254 and 255; the opposite case ends at
  // 0 without measuring it.
  int high = kTopCode + 1;
  while (high - low > 1) {
    bracket.last = measure(bracket.code);
    const double error = bracket.last - target;
    if (std::isnan(error)) break;
    bracket.met_window =
        rule.window_includes_edge ? std::abs(error) <= rule.window : std::abs(error) < rule.window;
    if (bracket.met_window) break;
    const bool raise = error == 0 ? !rule.tie_moves_upper : WantsHigherCode(rule.sense, error);
    (raise ? low : high) = bracket.code;
    bracket.code = static_cast<std::uint8_t>((low + high) / 2);
  }
  return bracket;
}

std::uint8_t NearerBound(const TrimBracket& bracket, double target,
                         const std::function<double(int bound, bool upper)>& measure) {
  const double upper_error = std::abs(measure(bracket.code + 1, true) - target);
  const double lower_error = std::abs(measure(bracket.code, false) - target);
  return static_cast<std::uint8_t>(upper_error < lower_error ? bracket.code + 1 : bracket.code);
}

void Revisits::Visit(std::int64_t code) {
  // Codes 10, 11, 10 count one return, and previous_ is then 11.
  if (code == previous_) ++count_;
  previous_ = std::exchange(latest_, code);
}

TrimWalk StepTrim(const SteppingRule& rule, std::uint8_t start, double target,
                  const TrimMeasure& measure) {
  TrimWalk walk;
  walk.code = start;
  for (int steps = 0; steps < rule.step_limit; ++steps) {
    // Tested before measuring, so a start at 0 or 255 returns with `last` still 0, and the step
    // below cannot wrap.
    if (walk.at_end() || walk.revisits.count() >= rule.revisit_limit) break;
    const std::uint8_t tried = walk.code;
    walk.before_last = std::exchange(walk.last, measure(tried));
    walk.revisits.Visit(tried);
    const double error = walk.last - target;
    if (std::isnan(error) || std::abs(error) <= rule.tolerance) break;

    if (walk.revisits.count() == rule.pick_smaller_at) {
      const bool was_smaller = std::abs(walk.before_last) < std::abs(walk.last);
      walk.code = was_smaller ? static_cast<std::uint8_t>(walk.revisits.previous()) : tried;
    } else {
      walk.code += WantsHigherCode(rule.sense, error) ? 1 : -1;
    }
  }
  return walk;
}

std::optional<std::int32_t> WholePart(double value) {
  using Limits = std::numeric_limits<std::int32_t>;
  const double whole = std::trunc(value);
  // Negated so that NaN, which fails both comparisons, is refused too.
  if (!(whole >= Limits::min() && whole <= Limits::max())) return std::nullopt;
  return static_cast<std::int32_t>(whole);
}

std::uint8_t LimitStart(std::uint8_t code) { return std::clamp<std::uint8_t>(code, 0x20, 0xE0); }
