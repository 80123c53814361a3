#pragma once

#include <optional>
#include <span>

// What an input read, and what it should have read, in counts.
struct FitPoint {
  double reading;
  double target;
};

// target = slope * reading + offset
struct Line {
  // Not finite on a level line.
  double ReadingAt(double target) const { return (target - offset) / slope; }

  double slope;
  double offset;
};

// The least-squares line. Nothing where the readings are all equal or a point is not finite.
std::optional<Line> FitLine(std::span<const FitPoint> points);
