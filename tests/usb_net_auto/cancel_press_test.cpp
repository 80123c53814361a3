// Presses of Cancel while the progress dialogs of the USB and Ethernet devices run and store.

#include "tests/support/cancel_press.h"
#include "sim/usb/sixteen_bit_devices.h"
#include "tests/support/runs.h"

namespace {

TEST(CancelPress, IsAskedAboutOrComesAfterTheStoreInTheVoxAndVoDialogs) {
  for (const char* model : {"ZunketB-vox-153", "ZunketB-vo-153"}) {
    SCOPED_TRACE(model);
    test::ExpectEachCancelPressAskedOrLeftToBeRead(test::ProcedureOf(model),
                                                   {.stores_each_step = true});
  }
  // An output run writes no time: its steps are all that it stores.
  SCOPED_TRACE("WilvetB-vo-209 output");
  test::ExpectEachCancelPressAskedOrLeftToBeRead(
      test::ProcedureOf("WilvetB-vo-209", sim::Section::kOutput),
      {.store_takes_time = false, .stores_each_step = true});
}

// Once the device has stored, it answers no request for an input mode and cannot tell its mode,
// so that the put-back fails and a warning follows every store.
TEST(CancelPress, LeavesTheInputModeWarningToBeReadAfterTheStore) {
  const auto falls_silent_after_store = [](sim::Board& board) {
    sim::ModalInput& input = dynamic_cast<sim::LudremA&>(board).input();
    input.call_fails = [&board, &input, before = board.Stored(), asked = input.call_fails] {
      if (board.Stored() == before) return asked();
      input.reports_mode = false;
      return true;
    };
  };
  test::ExpectEachCancelPressAskedOrLeftToBeRead(
      test::ProcedureOf("LudremA"),
      {.prepare = falls_silent_after_store, .warns_after_store = true});
}

}  // namespace
