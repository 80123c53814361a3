#pragma once

#include <string>

#include "sim/technician/technician.h"

namespace sim {

// Wires the terminals that a channel dialog or a prompt lists to the ground or CAL terminal that it
// names, taking away the wires that they had. All other wires stay.
void WireAsTold(const std::string& text, Bench& bench);

// The routine for devices whose inputs are wired during the run: WireAsTold, then OK.
void WireInputs(Technician& technician);

}  // namespace sim
