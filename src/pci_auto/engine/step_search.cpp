/*
 * Estimates a trim code from the line through two readings, then walks from it one code at a time
 * until a reading falls in the window.
 */
#include "pci_auto/engine/step_search.h"

#include <cmath>

#include "pci_auto/engine/results.h"

TabIt EnterSearch(const char* name, unsigned mark_level) {
  lout(mark_level) << mark << endl;
  return TabIt(name);
}

std::int32_t Truncate(double value) {
  return std::abs(value) < 0x1p31 ? static_cast<std::int32_t>(value) : 0;
}

double StepsToTarget(TrimPoint from, TrimPoint other, double target) {
  const double slope = (other.reading - from.reading) / (other.code - from.code);
  return (target - from.reading) / slope;
}

std::int64_t EstimateCode(TrimPoint from, TrimPoint other, double target) {
  return std::int64_t{from.code} + Truncate(StepsToTarget(from, other, target));
}

std::int32_t SearchEnd::Reason(std::int32_t reason_at_top, std::int32_t reason_at_bottom) const {
  if (!converged) return kDidNotConverge;
  if (at_top) return reason_at_top;
  return at_bottom ? reason_at_bottom : kCalOk;
}

SearchEnd StepSearch::From(unsigned start) const {
  unsigned code = start;
  const auto end = [&](bool converged) {
    return SearchEnd{code, code >= top, code <= bottom, converged};
  };
  for (int readings = 0; bottom < code && code < top; ++readings) {
    // Tested before measuring, so at the limit the code returned is one step past the last one
    // measured.
    if (readings == limit.readings) return end(limit.accept);
    const double reading = measure(code);
    if (std::isnan(reading)) return end(false);
    if (window.Holds(reading)) break;
    // Below the window with a trim that lowers, up is (true == false), so the code goes down and
    // the reading rises.
    const bool up = window.Below(reading) == (sense == Sense::kRaises);
    code = up ? code + 1 : code - 1;
  }
  return end(true);
}
