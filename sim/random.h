#pragma once

#include <cstdint>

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

 private:
  std::uint64_t state_;
};

}  // namespace sim
