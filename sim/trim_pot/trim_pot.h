#pragma once

#include <algorithm>

#include "sim/random.h"

namespace sim {

// A multi-turn pot, and the flaw of the circuit that it is there to take out.
class TrimPot {
 public:
  // Steps from the centre to either end stop. Where pots share a signal, the first one turned must
  // have room for the flaws of all.
  static constexpr int kTravel = 4000;
  static constexpr double kCountsPerStep = 0.05;

  explicit TrimPot(Random& random)
      : flaw_(random.Error(10, 35)),
        counts_per_step_(random.Error(kCountsPerStep, kCountsPerStep)) {}

  // What is left of the flaw, in counts.
  double Residual() const { return flaw_ + position_ * counts_per_step_; }

  int Turn(int steps) {
    const int before = position_;
    position_ = std::clamp(position_ + steps, -kTravel, kTravel);
    return position_ - before;
  }

  void PutFlawOutOfReach() { flaw_ = 2 * kTravel * kCountsPerStep; }

 private:
  double flaw_;
  double counts_per_step_;  // Its sign is the way that the pot happens to be wired.
  int position_ = 0;
};

}  // namespace sim
