#pragma once

#include <functional>

namespace sim {

// Turns a pot or moves a slider until a deviation is as near to zero as it can be brought.
//
// `turn` moves by a number of steps and returns how many it could take. Which way is right need not
// be known, and the deviation may be flat far from zero, as that of a clipped converter is. Returns
// false, with the control back where it was, when zero lies beyond both ends.
bool NullOut(const std::function<int(int)>& turn, const std::function<double()>& deviation);

}  // namespace sim
