#pragma once

#include <vector>

namespace test {

enum class Cell {
  kCancelOrQuit,
  kFailedCall,
  kUndoFails,            // A second call fails after the first, as the run undoes or goes on.
  kCancelThenUndoFails,  // A call fails after a cancel, as the run undoes what it has done.
  kDeadConverter,
  kStuckBusy,
  kTrimOutOfReach,
  kErasedReferences,
  kWriteProtected,
  kLooseWire,
  kRisingGain,
};

enum class Gap {
  kUnseen,          // The library has no means to see the fault, and states a success.
  kStoresAsItGoes,  // What was stored before the run ended stays.
};

struct KnownGap {
  const char* procedures;  // A regular expression for names such as "GlumarB input".
  std::vector<Cell> cells;
  Gap gap;
  const char* reason;
};

// The cells of the fault matrix in which the library cannot keep its promises. The README lists
// each of them.
std::vector<KnownGap> KnownGaps();

}  // namespace test
