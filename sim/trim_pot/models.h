#pragma once

#include "sim/trim_pot/trim_pot_board.h"

namespace sim {

TrimPotModel UlvaskA();

}  // namespace sim
