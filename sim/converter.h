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
    if (dead_) {
      ++conversions_;
      return last_ = 0;
    }
    const double dithered = level + noise_.Uniform(-dither_, dither_);
    return Give(static_cast<std::uint16_t>(std::clamp(dithered + 0.5, 0.0, counts_ - 1.0)));
  }
  // Gives out a code that the chip has decided by itself, as a comparator's status, where a spike
  // can strike it as it strikes a conversion.
  std::uint16_t Give(std::uint16_t code) {
    ++conversions_;
    if (glitch_ < 0 || glitch_-- > 0) return last_ = code;
    last_ = static_cast<std::uint16_t>((code ^ flip_) % counts_);
    glitched_ = last_ != code;
    return last_;
  }
  // The code of the latest conversion, or -1 before the first.
  int last() const { return last_; }
  // How many conversions it has given out.
  long conversions() const { return conversions_; }

  void SetDither(double counts) { dither_ = counts; }
  // From now on every conversion gives 0.
  void Kill() { dead_ = true; }
  // For tests: the conversion after `skip` more gives its code with the bits of `flip` flipped, as
  // one disturbed by a spike would. Those before and after it are right.
  void Glitch(int skip, std::uint16_t flip) {
    glitch_ = skip;
    flip_ = flip;
    glitched_ = false;
  }
  // Whether the conversion that `Glitch` disturbs has been given out, and differed from the right
  // one: flipped bits above the converter's own change nothing.
  bool Glitched() const { return glitched_; }

 private:
  int counts_;
  Random noise_;
  double dither_ = 0.5;
  bool dead_ = false;
  int last_ = -1;
  long conversions_ = 0;
  int glitch_ = -1;
  std::uint16_t flip_ = 0;
  bool glitched_ = false;
};

}  // namespace sim
