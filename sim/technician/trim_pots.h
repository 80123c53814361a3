#pragma once

#include "sim/technician/technician.h"

namespace sim {

// The routine for a trim-pot calibration. It answers the library's questions as the bench's job
// says, and does what message boxes ask.
//
// In the sheet it follows the instructions tab by tab and turns the flashing pot. Since one trim
// disturbs another, it goes round again for as long as that helps. Then it presses OK, or Cancel if
// a page is left that no turning can put right.
void TrimPots(Technician& technician);
// The same, except that on the page of this tab, counted from 0, it presses on without turning.
Routine TrimPotsLeaving(int untouched_tab);

}  // namespace sim
