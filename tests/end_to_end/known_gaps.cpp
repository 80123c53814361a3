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
      {"HobrinU-18[78] temperature",
       {kFailedCall},
       kUnseen,
       "A first status that could not be read is 0, which is also the status of a finished phase."},
      {"HobrinU-18[78] temperature|WilvetRX .*",
       {kFailedCall},
       kStoresAsItGoes,
       "The device has stored its temperature channels before the voltage phase starts."},
  };
}

}  // namespace test
