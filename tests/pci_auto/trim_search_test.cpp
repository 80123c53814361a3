/*
 * Runs the bisecting and the stepping trim search, and the final choice between two neighbouring
 * codes, against a straight line instead of a board. Line computes each reading and notes its
 * code, so the tests can check the result, the number of readings and, in one case, their order.
 */
#include "pci_auto/paced/trim_search.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using enum Sense;
using testing::ElementsAre;

// A trim whose reading is its code times a slope, and which remembers the codes that were tried.
struct Line {
  // The returned callable points at this Line, which must stay in place until the search is done.
  TrimMeasure Measure() {
    return [this](std::uint8_t code) {
      tried.push_back(code);
      return zero + slope * code;
    };
  }

  double slope;
  double zero = 0;
  std::vector<int> tried = {};
};

TEST(TrimBisection, EndsAtTheLowerBoundOrInsideTheWindow) {
  // Eight halvings settle a code when no window ends the search early. With a window of 2 around
  // 130, code 128 lies exactly on the edge: left out, the search goes on through 192, 160, 144,
  // 136 and 132 to 130; included, it ends at once.
  const struct {
    BisectionRule rule;
    double target;
    int code;
    std::size_t readings;
  } cases[] = {
      {{kRaises}, 100.5, 100, 8},
      {{kLowers}, -100.5, 100, 8},
      {{kRaises}, 100, 100, 8},
      {{kLowers}, -100, 100, 8},
      {{.sense = kLowers, .tie_moves_upper = true}, -100, 99, 8},
      {{kRaises}, 999, 255, 8},
      {{kLowers}, 999, 0, 8},
      {{.sense = kRaises, .window = 2}, 130, 130, 7},
      {{.sense = kRaises, .window = 2, .window_includes_edge = true}, 130, 128, 1},
      {{kRaises}, NAN, 128, 1},
  };
  for (const auto& [rule, target, code, readings] : cases) {
    SCOPED_TRACE(target);
    Line line{rule.sense == kRaises ? 1.0 : -1.0};
    EXPECT_EQ(BisectTrim(rule, target, line.Measure()).code, code);
    EXPECT_EQ(line.tried.size(), readings);
  }
}

TEST(TrimBisection, TheFinalComparisonKeepsTheLowerBoundOnATieAndWrapsAtTheTop) {
  const auto nearer = [](std::uint8_t low, double target) {
    return NearerBound({{low}}, target, [](int bound, bool) { return bound; });
  };
  EXPECT_EQ(nearer(100, 100.5), 100);
  EXPECT_EQ(nearer(100, 100.6), 101);
  // The upper bound is measured as 256, which is nearer to 999 than 255 is, and wraps to 0 as an
  // 8-bit code.
  EXPECT_EQ(nearer(255, 999), 0);
}

TEST(TrimStepping, EndsInsideTheToleranceAtAnEndOrAtItsLimit) {
  // The tolerance includes its edge: 103 reads -103, exactly 2 from -105. An end code is returned
  // unread, so going from 100 to 255 takes 155 readings.
  const struct {
    SteppingRule rule;
    double target;
    int code;
    std::size_t readings;
  } cases[] = {
      {{2}, -105, 103, 4},
      {{2}, -999, 255, 155},
      {{2}, 999, 0, 100},
      {{0.1}, -100.5, 100, 12},
      {{.tolerance = 0.1, .revisit_limit = SteppingRule::kNever, .step_limit = 254},
       -100.5,
       100,
       254},
      {{2}, NAN, 100, 1},
  };
  for (const auto& [rule, target, code, readings] : cases) {
    SCOPED_TRACE(target);
    Line line{-1};
    EXPECT_EQ(StepTrim(rule, 100, target, line.Measure()).code, code);
    EXPECT_EQ(line.tried.size(), readings);
  }
}

TEST(TrimStepping, TheFourthRevisitPicksTheSmallerMeasurementEvenIfItIsTheWorse) {
  const SteppingRule rule = {.tolerance = 0.1, .revisit_limit = 4, .pick_smaller_at = 4};
  for (const int start : {100, 101}) {
    // Code 100 reads 900 and 101 reads 899. The first is nearer to 899.8, but the second is
    // smaller and wins from either start.
    Line line{-1, 1000};
    EXPECT_EQ(StepTrim(rule, start, 899.8, line.Measure()).code, 101);
    EXPECT_EQ(line.tried.size(), 6u);
  }
  Line line{-1, 1000};
  StepTrim({.tolerance = 0.1, .pick_smaller_at = 4}, 100, 899.8, line.Measure());
  // Without the revisit limit of 4 the search goes on after its pick, so only the first ten codes
  // are compared.
  line.tried.resize(10);
  EXPECT_THAT(line.tried, ElementsAre(100, 101, 100, 101, 100, 101, 101, 101, 100, 101));
}

}  // namespace
