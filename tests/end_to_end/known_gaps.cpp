/*
 * Builds the table that ties name patterns and fault cells to the kind of gap each leaves and a
 * sentence of reason. One name can match several rows with different cells, so a row applies by
 * its pattern and its cell together. "ZunketA-vo input", for example, matches four rows, and a
 * search that stopped at the first match would miss its kTrimOutOfReach, kUndoFails and
 * kCancelThenUndoFails.
 */
#include "tests/end_to_end/known_gaps.h"

namespace test {

using enum Cell;
using enum Gap;

// Each call builds a new vector. Its text pointers refer to string literals, so copied rows stay
// valid after the vector is gone.
std::vector<KnownGap> KnownGaps() {
  // In a pattern the bar binds loosest: "HobrinU-18[78] temperature|WilvetRX .*" asks for "
  // temperature" in its first half alone, while the parentheses in "(A|B) input" carry the ending
  // to both. The reason "Likewise." leans on the row above it, so those two must stay together.
  return {
      // GlumarG and Morvek.
      {"GlumarG input",
       {kErasedReferences},
       kUnseen,
       "Erased references get their nominal values, which are not this board's measured ones."},
      {"Morvek[BKT][nw] output",
       {kStuckBusy},
       kUnseen,
       "A comparator that toggles at every code has its centroid at mid-scale."},

      // Software factors and PCMCIA cards.
      {"PCMTessokB output",
       {kCancelOrQuit, kFailedCall},
       kStoresAsItGoes,
       "The wizard runs once for each channel, and stores that channel's factors at its end."},
      {"PCMFendrilA.* input",
       {kFailedCall, kUndoFails},
       kStoresAsItGoes,
       "A card that cannot be read back is reported as not written, though it may hold the new "
       "factors."},

      // Hobrin, Ethernet and older USB devices.
      {"(Hobrin[QM].*|ZunketA|USB-.*|LudremA) input",
       {kErasedReferences},
       kUnseen,
       "A reference whose stored voltage is implausible is taken at its nominal voltage."},
      {"HobrinM-tagged input",
       {kLooseWire},
       kUnseen,
       "Pin 8 never goes to CAL. Floating near ground, it looks like an offset within the band."},

      // vox and vo devices, and devices that calibrate themselves.
      {"HobrinU-18[78] temperature|WilvetRX .*",
       {kFailedCall},
       kStoresAsItGoes,
       "The device has stored its temperature channels before the voltage phase starts."},
      {"Zunket[AB]-vo.*|Wilvet[AB]-.*",
       {kCancelOrQuit, kFailedCall},
       kStoresAsItGoes,
       "Each step stores its own correction. The calibration time stays as it was."},
      {"Zunket[AB]-vo.*", {kTrimOutOfReach}, kStoresAsItGoes, "Likewise."},
      {"ZunketC-.*", {kFailedCall}, kStoresAsItGoes, "The device stores each range and channel."},

      // A second failure, after the first. Where the first leaves what was stored as it stands,
      // so does the second.
      {"WilvetRX .*",
       {kUndoFails},
       kStoresAsItGoes,
       "The device has stored its temperature channels before the voltage phase starts."},
      {"(Zunket[AB]-vo.*|Wilvet[AB]-.*) input",
       {kUndoFails},
       kStoresAsItGoes,
       "Each step stores its own correction. The calibration time stays as it was."},
      {"ZunketC-274 output",
       {kUndoFails},
       kStoresAsItGoes,
       "The device stores each range and channel."},
      {"Zunket[AB]-vo.* input",
       {kCancelThenUndoFails},
       kStoresAsItGoes,
       "Each step stores its own correction. The calibration time stays as it was."},
  };
}

}  // namespace test
