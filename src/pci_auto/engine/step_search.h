#pragma once

#include <cstdint>
#include <functional>

#include "device_interface/log_stream.h"

// Finding a trim code: a start is estimated from two readings, and the code then walks from there
// one step at a time.

// Marks the start of a search in the log, and indents the log for as long as the result lives.
[[nodiscard]] TabIt EnterSearch(const char* name, unsigned mark_level = kLogEntry);

// Toward zero. Gives 0 for a number that is not finite or does not fit, as equal readings or an
// erased reference make it.
std::int32_t Truncate(double value);

struct TrimPoint {
  int code;
  double reading;
};

// How many codes the target lies above `from`, on the line through both points.
double StepsToTarget(TrimPoint from, TrimPoint other, double target);
// The code that many whole steps from `from`. It may lie outside the trim's range.
std::int64_t EstimateCode(TrimPoint from, TrimPoint other, double target);

// The readings that end a search: from target + low to target + high, both included.
struct Window {
  static constexpr Window Around(double target, double tolerance) {
    return {target, -tolerance, tolerance};
  }
  static constexpr Window Between(double low, double high) { return {0, low, high}; }

  bool Above(double reading) const { return reading - target > high; }
  bool Below(double reading) const { return reading - target < low; }
  bool Holds(double reading) const { return reading - target >= low && reading - target <= high; }

  double target;
  double low;
  double high;
};

// What a higher code does to the reading.
enum class Sense { kRaises, kLowers };

// A reading that jumps over the window at every step would keep a search going for ever.
struct StepLimit {
  // The search goes on with whatever code it has reached.
  static constexpr StepLimit AcceptAfter(int readings) { return {readings, true}; }

  int readings = 511;
  bool accept = false;
};

struct SearchEnd {
  // kDidNotConverge, the reason for the end of the trim that the code stands at, or kCalOk.
  std::int32_t Reason(std::int32_t reason_at_top, std::int32_t reason_at_bottom) const;

  unsigned code;
  bool at_top;
  bool at_bottom;
  // False after a reading that was not a number, and at a limit that does not accept.
  bool converged;
};

struct StepSearch {
  // Stops inside the window, at the limit, or on reaching `bottom` or `top`, which are not
  // measured. The trim is left at the last code measured.
  SearchEnd From(unsigned start) const;

  // Sets the trim, takes the reading and logs the step.
  std::function<double(unsigned code)> measure;
  Window window;
  Sense sense;
  unsigned top = 255;
  StepLimit limit = {};
  unsigned bottom = 0;
};
