#pragma once

#include "sim/technician/technician.h"

namespace sim {

// The routine for the wizards of the software calibrations. It takes the choices as they are
// offered, works through each page and presses Next or Finish; where a page cannot be done, Cancel.
void FollowWizard(Technician& technician);

// The same, for a wizard that does one channel at a time and is opened once for each.
void FollowWizardForEachChannel(Technician& technician);

// Applies the voltage that stands beside a Test button to the pins that the page names, and presses
// the button.
void RunTest(Technician& technician, int button_id);

}  // namespace sim
