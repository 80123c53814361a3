#include "tests/end_to_end/known_gaps.h"

namespace test {

using enum Cell;
using enum Gap;

std::vector<KnownGap> KnownGaps() {
  return {
      // Glumar.

      // GlumarG and Morvek.

      // Vemrin and Jovark.

      // PCMCIA cards.

      // Hobrin, Ethernet and older USB devices.

      // vox and vo devices, and devices that calibrate themselves.
  };
}

}  // namespace test
