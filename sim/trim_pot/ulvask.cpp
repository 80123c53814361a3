#include "sim/trim_pot/models.h"

namespace sim {

using enum PotWiring::Moves;
using enum PotWiring::On;

TrimPotModel UlvaskA() {
  return {.name = "UlvaskA",
          .input_plus = "37",
          .input_ground = "18",
          .pots = {{0, "A/D offset", kInputOffset, kBipolarRanges}, {1, "A/D gain", kInputGain}}};
}

}  // namespace sim
