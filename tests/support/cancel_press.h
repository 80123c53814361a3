#pragma once

#include <functional>
#include <vector>

#include "host/session.h"

namespace test {

// Presses of Cancel that come while an automatic run is busy, as a person's do: each waits in the
// input queue until the run next reads it. Every one must bring the quit question, whose Yes stops
// the run before it stores, or come after the store and leave the outcome on the screen until the
// person has read it, and with it any warning that the end of the run shows.
struct CancelPresses {
  // The node's setting for calibration dialogs, in each of which the dialog behaves otherwise.
  std::vector<bool> shown = {false, true};
  // Gives the board, before each run, what it needs to behave so, such as a fault.
  std::function<void(sim::Board&)> prepare = {};
  // A message box that a run which has stored shows before its outcome, which must be read too.
  bool warns_after_store = false;
  // False where the store takes no time of the clock, so that no press can come while it lasts:
  // then only the presses in the steps apply.
  bool store_takes_time = true;
  // Board time in milliseconds that a store which takes time must exceed, so that a press can come
  // while it lasts. Where a board's store is long, its own length keeps one that became short
  // from passing unseen.
  int store_lasts_more_than_ms = 1;
  // Each step stores what it found, so that a cancel keeps the steps done; nothing may be stored
  // once the person has answered the quit question.
  bool stores_each_step = false;
};

// Presses Cancel with a click, a double click and Escape, at moments in the steps, in the store
// and across its end, taken from a run without presses, and expects each to be heard as above.
// The store must last longer than `store_lasts_more_than_ms`, unless it takes no time.
void ExpectEachCancelPressAskedOrLeftToBeRead(const host::Procedure& procedure,
                                              const CancelPresses& presses = {});

}  // namespace test
