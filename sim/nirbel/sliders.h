#pragma once

#include "sim/technician/technician.h"

namespace sim {

// The routine for the Nirbel sheet. For each output type on offer it puts the meter where the first
// page says, and on the other pages moves the slider until the meter shows the expected value. It
// presses OK, or Cancel if a slider does not reach.
void TrimWithSliders(Technician& technician);
// The same, except that it leaves one slider page as it finds it: the pages are counted from 0 in
// the order worked, the offset and gain of the first type, then those of the next.
Routine TrimWithSlidersLeaving(int untouched_page);

}  // namespace sim
