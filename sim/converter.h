#pragma once

#include <algorithm>
#include <cstdint>

#include "sim/random.h"

namespace sim {

// The voltages at a range's lowest code and one step above its highest.
struct Span {
  double low;
  double high;

  double width() const { return high - low; }
  bool bipolar() const { return low < 0; }
};

// The span of one of the device library's voltage range codes. Throws for any other code.
Span SpanOf(int range_code);

// The last stage of an analog input: it adds dither, rounds to the nearest code and clips.
//
// Half a count of dither makes the mean of many conversions equal the level, fractions included.
class Converter {
 public:
  Converter(int bits, std::uint64_t seed) : counts_(1 << bits), noise_(seed) {}

  int counts() const { return counts_; }
  // The level, in counts, that a flawless input would see.
  double Ideal(double volts, Span span) const {
    return (volts - span.low) * counts_ / span.width();
  }

  std::uint16_t Convert(double level) {
    if (dead_) return last_ = 0;
    const double dithered = level + noise_.Uniform(-dither_, dither_);
    auto code = static_cast<std::uint16_t>(std::clamp(dithered + 0.5, 0.0, counts_ - 1.0));
    if (flip_in_ > 0 && --flip_in_ == 0) code ^= flip_mask_;
    return last_ = code;
  }
  // The code of the latest conversion, or -1 before the first.
  int last() const { return last_; }

  void SetDither(double counts) { dither_ = counts; }
  // From now on every conversion gives 0.
  void Kill() { dead_ = true; }
  // The `n`th conversion from now, counting from 1, has this bit of its code wrong, as a spike on
  // the input or on a data line would leave it.
  void FlipBit(int n, int bit) {
    flip_in_ = n;
    flip_mask_ = static_cast<std::uint16_t>(1U << bit);
  }

 private:
  int counts_;
  Random noise_;
  double dither_ = 0.5;
  bool dead_ = false;
  int last_ = -1;
  int flip_in_ = 0;
  std::uint16_t flip_mask_ = 0;
};

}  // namespace sim
