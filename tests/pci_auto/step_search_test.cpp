/*
 * Checks a straight-line estimate of a trim code, and a search that walks one code at a time from
 * a start until its reading lies in a window. The table feeds the search a reading of code times
 * per_code, so the end code and the number of readings can be worked out by hand. Each row pins
 * where the walk stops, how many readings it took and which reason it reports.
 */
#include "pci_auto/engine/step_search.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pci_auto/engine/results.h"

namespace {

TEST(StartEstimate, RoundsTowardItsPointAndSurvivesReadingsThatSayNothing) {
  // The offset from the first point loses its fraction, so the order of the points matters: 96 +
  // 10.9 gives 106, but 160 - 53.1 gives 107.
  EXPECT_EQ(EstimateCode({96, 10}, {160, 74}, 20.9), 106);
  EXPECT_EQ(EstimateCode({160, 74}, {96, 10}, 20.9), 107);
  EXPECT_EQ(EstimateCode({0, 10}, {255, 265}, -5), -15);
  // With a flat line, a slope too small to use or a reading that is not a number, the first
  // point's code comes back.
  EXPECT_EQ(EstimateCode({472, 7}, {552, 7}, 3840), 472);
  EXPECT_EQ(EstimateCode({472, 7}, {552, 7}, 7), 472);
  EXPECT_EQ(EstimateCode({96, 0}, {160, 1e-12}, 2048), 96);
  EXPECT_EQ(EstimateCode({96, 0}, {160, 1}, std::nan("")), 96);
}

TEST(StepSearch, EndsInTheWindowAtAnEndOrAtItsLimit) {
  constexpr std::int32_t kTop = 2;
  constexpr std::int32_t kBottom = 3;
  const struct {
    const char* name;
    double per_code;
    Window window;
    unsigned start;
    StepLimit limit;
    unsigned code;
    int readings;
    std::int32_t reason;
  } cases[] = {
      {"lower edge", 1, Window::Around(100, 2), 90, {}, 98, 9, kCalOk},
      {"upper edge", 1, Window::Between(98, 102), 110, {}, 102, 9, kCalOk},
      {"falling trim", -1, Window::Around(-100, 0.5), 90, {}, 100, 11, kCalOk},
      {"top", 1, Window::Around(255, 0.5), 250, {}, 255, 5, kTop},
      {"bottom", 1, Window::Around(-9, 0.5), 3, {}, 0, 3, kBottom},
      {"start at an end", 1, Window::Around(100, 0.5), 0, {}, 0, 0, kBottom},
      {"alternating", 1, Window::Around(100.5, 0.1), 100, {}, 101, 511, kDidNotConverge},
      {"accepted", 1, Window::Around(100.5, 0.1), 100, StepLimit::AcceptAfter(8), 100, 8, kCalOk},
      {"not a number", std::nan(""), Window::Around(0, 1), 128, {}, 128, 1, kDidNotConverge},
  };
  // An end code stops the walk without being read, so "top" reads 250 to 254, five readings, and a
  // start at 0 reads nothing.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    int readings = 0;
    const auto measure = [&](unsigned code) {
      ++readings;
      return code * row.per_code;
    };
    const Sense sense = row.per_code < 0 ? Sense::kLowers : Sense::kRaises;
    const SearchEnd end = StepSearch{measure, row.window, sense, 255, row.limit}.From(row.start);
    EXPECT_EQ(end.code, row.code);
    EXPECT_EQ(readings, row.readings);
    EXPECT_EQ(end.Reason(kTop, kBottom), row.reason);
  }
}

}  // namespace
