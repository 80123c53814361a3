/*
 * Finds a zero by first swinging around the starting position until the deviation changes sign,
 * then halving the interval between the two sides. The search goes by signs alone, so flat
 * stretches do not mislead it; sizes matter just for the final choice between two neighbours.
 */
#include "sim/technician/null_out.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace sim {
namespace {

constexpr int kFirstStride = 8;

struct Point {
  int position;  // In steps from where the control was found.
  double deviation;
};

class Search {
 public:
  Search(const std::function<int(int)>& turn, const std::function<double()>& deviation)
      : turn_(turn), deviation_(deviation) {}

  void MoveTo(int position) { position_ += turn_(position - position_); }
  Point Try(int position) {
    MoveTo(position);
    return {position_, deviation_()};
  }

 private:
  const std::function<int(int)>& turn_;
  const std::function<double()>& deviation_;
  int position_ = 0;
};

bool SameSide(const Point& one, const Point& other) {
  return (one.deviation < 0) == (other.deviation < 0);
}

// Swings ever wider to both sides until the deviation changes its sign.
std::optional<Point> FindOtherSide(Search& search, const Point& start) {
  for (int stride = kFirstStride;; stride *= 4) {
    int stops = 0;
    for (const int position : {stride, -stride}) {
      const Point point = search.Try(position);
      if (!SameSide(point, start)) return point;
      // Try reports the position reached, not the one asked for, so a difference means that the
      // control hit its end.
      stops += point.position != position;
    }
    if (stops == 2) return std::nullopt;
  }
}

}  // namespace

bool NullOut(const std::function<int(int)>& turn, const std::function<double()>& deviation) {
  Search search(turn, deviation);
  Point near{0, deviation()};
  std::optional<Point> far = FindOtherSide(search, near);
  if (!far) {
    search.MoveTo(0);
    return false;
  }
  // The two points keep opposite signs, zero counting as positive. From 0 and 8 the middle is 4;
  // if that is on the side of 0, the search goes on between 4 and 8.
  while (std::abs(far->position - near.position) > 1) {
    const Point middle = search.Try((near.position + far->position) / 2);
    (SameSide(middle, near) ? near : *far) = middle;
  }
  search.MoveTo(std::abs(near.deviation) <= std::abs(far->deviation) ? near.position
                                                                     : far->position);
  return true;
}

}  // namespace sim
