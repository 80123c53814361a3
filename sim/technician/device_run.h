#pragma once

#include "sim/technician/technician.h"

namespace sim {

// The routine for a dialog that starts a device's own calibration: it presses Calibrate unless the
// dialog starts by itself, declines to go on after a failure, and presses OK at the end.
void StartDeviceRun(Technician& technician);

}  // namespace sim
