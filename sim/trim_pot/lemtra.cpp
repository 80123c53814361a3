/*
 * Describes a board with one input, an offset pot for each polarity of range and a common gain
 * pot.
 */
#include "sim/trim_pot/shorthand.h"

namespace sim {

TrimPotModel LemtraA(const Variant& variant) {
  return {
      .name = "LemtraA",
      .range = variant.range,
      .inputs = {
          {.hookups = Channel0("37", {"18"}),
           .trims = {{0, kOffset, kUnipolarRanges}, {1, kOffset, kBipolarRanges}, {2, kGain}}}}};
}

}  // namespace sim
