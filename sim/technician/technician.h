#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/ui/desktop.h"
#include "sim/board.h"

namespace sim {

class Technician;

// What a technician does, written as a sequence of looks, actions and waits.
using Routine = std::function<void(Technician&)>;

// Sees the top window at every turn before the technician does. An action that it returns takes
// that turn.
using Meddler = std::function<std::optional<ui::Action>(const ui::WindowView&)>;

// The index of the node's pot that lies where the window's picture flashes.
std::optional<unsigned> FlashingPotOf(const ui::WindowView& window, const dqComponentNode& node);

// The person at the screen and the bench, who knows only what can be seen there.
//
// A routine has a thread of its own so that it can be written straight down, but it and the library
// take strict turns: it runs only while the library's message loop is waiting for it.
class Technician final : public ui::User {
 public:
  // Runs `script` once, if there is one, and then `routine` over and over.
  Technician(Board& board, Routine routine, Routine script = {}, Meddler meddler = {});
  ~Technician() override;

  // For routines. Each action or wait returns once the library has dealt with it and is idle. If
  // the last window has closed by then, the window seen is blank, and the next one ends the
  // routine.

  ui::WindowView Look() const { return window_; }
  void Do(const ui::Action& action);
  void Click(int id) { Do(ui::action::Click{id}); }
  // Lets the library go on until its next timer has fired or it next pumps messages.
  void Wait(int turns = 1);
  void WaitUntil(const std::function<bool(const ui::WindowView&)>& condition);

  Bench& bench() { return board_.bench(); }
  int TurnPot(unsigned index, int steps) { return board_.TurnPot(index, steps); }
  // Where the board puts no level between the pins, this is 0, against which the technician nulls
  // in vain: a page that names the wrong pins leaves a wrong board.
  double Measure(Unit unit, const Pin& plus, const Pin& minus) {
    return board_.Measure(unit, plus, minus).value_or(0);
  }
  std::optional<unsigned> FlashingPot() const { return FlashingPotOf(window_, board_.node()); }

  // For the host.

  std::optional<ui::Action> Act(const ui::WindowView& top) override;
  // Tells the routine that the last window has closed, and waits for it to end.
  void Dismiss();
  bool finished_script() const { return finished_script_; }
  // Whether the run seemed endless, so that the technician ended the session.
  bool gave_up() const { return gave_up_; }

 private:
  struct Dismissed {};

  void Work(const Routine& routine, const Routine& script);
  void Yield();
  void PassTurn(bool to_routine);
  void AwaitTurn(bool of_routine);

  Board& board_;
  Meddler meddler_;
  std::chrono::nanoseconds started_;
  ui::WindowView window_;
  std::optional<ui::Action> action_;
  std::function<bool(const ui::WindowView&)> awaited_;
  int turns_ = 0;
  bool dismissed_ = false;
  bool finished_script_ = false;
  bool gave_up_ = false;

  std::mutex mutex_;
  std::condition_variable turn_passed_;
  bool routines_turn_ = false;
  std::thread thread_;
};

bool OffersOk(const ui::WindowView& window);

// The routine for dialogs that need no work at the bench: it presses OK as soon as that is offered.
void AcceptEverything(Technician& technician);

}  // namespace sim
