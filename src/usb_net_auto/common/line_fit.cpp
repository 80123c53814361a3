#include "usb_net_auto/common/line_fit.h"

#include <algorithm>
#include <cmath>

std::optional<Line> FitLine(std::span<const FitPoint> points) {
  // Rounding could leave the divisor of equal readings just off zero.
  const auto is_first = [&](const FitPoint& point) { return point.reading == points[0].reading; };
  if (std::ranges::all_of(points, is_first)) return std::nullopt;

  double sum_x = 0;
  double sum_y = 0;
  double sum_xy = 0;
  double sum_xx = 0;
  for (const auto [x, y] : points) {
    sum_x += x;
    sum_y += y;
    sum_xy += x * y;
    sum_xx += x * x;
  }
  const auto n = static_cast<double>(points.size());
  const double slope = (n * sum_xy - sum_x * sum_y) / (n * sum_xx - sum_x * sum_x);
  const double offset = (sum_y - slope * sum_x) / n;
  if (!std::isfinite(slope) || !std::isfinite(offset)) return std::nullopt;
  return Line{slope, offset};
}
