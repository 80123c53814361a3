#pragma once

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sim {

// A board's source of chance. The same seed gives the same numbers with any standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t bits = state_ += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
  }

  double Uniform(double low, double high) {
    return low +
           (high - low) * static_cast<double>(static_cast<std::int64_t>(Next() >> 11)) * 0x1p-53;
  }

  // An error of either sign whose size lies between the two bounds.
  double Error(double least, double most) {
    const double size = Uniform(least, most);
    return (Next() & 1) != 0 ? size : -size;
  }

  // Errors of either sign whose sizes lie between the two bounds, each at least `gap` from every
  // other, so that the codes that take out one cannot pass for those of another. Each has a slot
  // of its own, drawn in a random order, and a place within it.
  std::vector<double> ErrorsApart(int count, double least, double most, double gap) {
    const double width = most - least;
    const double slot = 2 * width / count;
    if (slot < gap) throw std::logic_error("errors too many to lie apart");
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    for (int i = count - 1; i > 0; --i) std::swap(order[i], order[Next() % (i + 1)]);
    std::vector<double> errors;
    for (const int place : order) {
      const double at = place * slot + Uniform(0, slot - gap);
      errors.push_back(at < width ? at - most : least + at - width);
    }
    return errors;
  }

 private:
  std::uint64_t state_;
};

}  // namespace sim
