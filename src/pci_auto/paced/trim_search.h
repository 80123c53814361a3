#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "pci_auto/engine/step_search.h"

// The two ways in which the Vemrin and Jovark engines look for the code of an 8-bit trim.

constexpr std::uint8_t kBottomCode = 0;
constexpr std::uint8_t kMidCode = 0x80;
constexpr std::uint8_t kTopCode = 0xFF;
constexpr int kRevisitLimit = 10;

// Puts a code on the trim and measures its effect. NaN ends a search at once.
using TrimMeasure = std::function<double(std::uint8_t code)>;

// Where a search ended.
struct FoundCode {
  std::uint8_t code = kMidCode;
  double last = 0;  // The last measurement, which need not be that of `code`.

  bool at_end() const { return code == kBottomCode || code == kTopCode; }
};

struct BisectionRule {
  Sense sense;
  // A measurement equal to the target moves the lower bound, unless this is set.
  bool tie_moves_upper = false;
  // A measurement nearer to the target than this ends the search.
  double window = 0;
  bool window_includes_edge = false;
};

// The target lies between `code` and the next code up, unless the window was met.
struct TrimBracket : FoundCode {
  bool met_window = false;
};

// Tries at most eight codes, starting from mid-scale.
TrimBracket BisectTrim(const BisectionRule& rule, double target, const TrimMeasure& measure);

// Measures both bounds of a bracket, the upper first, and returns the nearer one, or the lower on a
// tie. The bound above the top code is 256, which reaches the trim as code 0.
std::uint8_t NearerBound(const TrimBracket& bracket, double target,
                         const std::function<double(int bound, bool upper)>& measure);

struct SteppingRule {
  static constexpr int kNever = std::numeric_limits<int>::max();

  double tolerance;  // Edges included.
  Sense sense = Sense::kLowers;
  int revisit_limit = kRevisitLimit;
  int step_limit = kNever;
  // At this many revisits the walk goes to whichever of its last two codes measured smaller.
  int pick_smaller_at = kNever;
};

// Counts the returns to the code of two steps before, which mean that a walk straddles its target.
class Revisits {
 public:
  void Visit(std::int64_t code);

  int count() const { return count_; }
  std::int64_t previous() const { return previous_; }

 private:
  std::int64_t latest_ = -1;
  std::int64_t previous_ = -1;
  int count_ = 0;
};

struct TrimWalk : FoundCode {
  Revisits revisits;
  double before_last = 0;  // The measurement of revisits.previous().
};

// Moves one code at a time until a measurement is within the tolerance, the code is at either end
// of the trim, or a limit of the rule is reached.
TrimWalk StepTrim(const SteppingRule& rule, std::uint8_t start, double target,
                  const TrimMeasure& measure);

// The integer part of a value. Nothing if that is not finite or does not fit.
std::optional<std::int32_t> WholePart(double value);

// Keeps a start code far enough from the ends to leave a walk some room.
std::uint8_t LimitStart(std::uint8_t code);
