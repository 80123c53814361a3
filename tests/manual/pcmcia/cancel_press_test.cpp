// Presses of Cancel while a PCMCIA card's field calibration runs and stores.

#include "tests/support/cancel_press.h"
#include "tests/support/runs.h"

namespace {

// The card takes its factors at once, so that a press comes in a range, or after the outcome is
// shown.
TEST(CancelPress, IsAskedAboutInEachRangeOfTheFieldCalibration) {
  test::ExpectEachCancelPressAskedOrLeftToBeRead(test::ProcedureOf("PCMFendrilA-2range"),
                                                 {.store_takes_time = false});
}

}  // namespace
