#pragma once

#include "sim/technician/technician.h"

namespace sim {

// The routine for a sheet of trim-pot pages. Tab by tab it follows the instructions and turns the
// flashing pot. Since one trim disturbs another, it goes round again until all pages are right at
// once, and presses OK; if they never are, it presses Cancel.
void TrimPots(Technician& technician);

}  // namespace sim
