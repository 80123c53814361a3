/*
 * Runs a routine on its own thread in strict alternation with the thread that calls Act. One flag,
 * guarded by the mutex, says whose turn it is; the other shared fields need no lock because they
 * are touched during the owner's turn. Act stores the window, hands over the turn, and returns the
 * action that the routine left when it yielded, if it left one.
 */
#include "sim/technician/technician.h"

#include <utility>

#include "device_interface/cal_pot.h"
#include "platform/system/clock.h"

namespace sim {
namespace {

constexpr std::chrono::hours kPatience{6};
constexpr int kMostTurns = 500'000;  // For a routine that keeps acting, which takes no time.

std::chrono::nanoseconds Now() { return sys::Use<sys::Clock>().Elapsed(); }

}  // namespace

Technician::Technician(Board& board, Routine routine, Routine script, Meddler meddler)
    : board_(board),
      meddler_(std::move(meddler)),
      started_(Now()),
      thread_([this, routine = std::move(routine), script = std::move(script)] {
        AwaitTurn(/*of_routine=*/true);
        Work(routine, script);
        PassTurn(/*to_routine=*/false);
      }) {}

Technician::~Technician() { Dismiss(); }

void Technician::Work(const Routine& routine, const Routine& script) {
  try {
    // Dismissed before its first turn, a script is not started and does not count as finished.
    if (script && dismissed_) return;
    if (script) script(*this);
    finished_script_ = true;
    while (!dismissed_) {
      const int turn = turns_;
      routine(*this);
      // A routine that neither acted nor waited has kept the turn; without this wait the loop
      // would spin and Act would never return.
      if (turns_ == turn) Wait();
    }
  } catch (const Dismissed&) {
    // The exception only unwinds the routine.
  }
}

void Technician::Do(const ui::Action& action) {
  action_ = action;
  Yield();
}

void Technician::Wait(int turns) {
  // The count falls by one at each Act that asks: Wait(3) lets two turns pass and resumes on the
  // third.
  awaited_ = [turns](const ui::WindowView&) mutable { return --turns <= 0; };
  Yield();
}

void Technician::WaitUntil(const std::function<bool(const ui::WindowView&)>& condition) {
  if (condition(window_)) return;
  awaited_ = condition;
  Yield();
  if (dismissed_) throw Dismissed{};  // What was waited for never came.
}

std::optional<unsigned> FlashingPotOf(const ui::WindowView& window, const dqComponentNode& node) {
  const ui::Rect& flash = window.flashing;
  const unsigned count = flash.empty() ? 0 : node.CalPotCount();
  for (unsigned i = 0; i < count; ++i) {
    dqCalPot& pot = *node.GetCalPot(i);
    const int x = static_cast<int>(pot.X());
    const int y = static_cast<int>(pot.Y());
    if (flash.x >= x && flash.right() <= x + static_cast<int>(pot.Width()) && flash.y >= y &&
        flash.bottom() <= y + static_cast<int>(pot.Height())) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<ui::Action> Technician::Act(const ui::WindowView& top) {
  if (++turns_ > kMostTurns || Now() - started_ > kPatience) {
    gave_up_ = true;
    return ui::action::Quit{};
  }
  if (meddler_) {
    // A turn taken by the meddler does not reach awaited_, so it does not count towards a Wait.
    if (auto action = meddler_(top)) return action;
  }
  if (awaited_ && !awaited_(top)) return std::nullopt;
  awaited_ = nullptr;
  window_ = top;
  PassTurn(/*to_routine=*/true);
  AwaitTurn(/*of_routine=*/false);
  return std::exchange(action_, std::nullopt);
}

void Technician::Dismiss() {
  if (!thread_.joinable()) return;
  dismissed_ = true;
  window_ = {};
  PassTurn(/*to_routine=*/true);
  thread_.join();
}

void Technician::Yield() {
  // This must precede PassTurn: after dismissal no one hands the turn back, and the routine would
  // sleep while Dismiss waits in join.
  if (dismissed_) throw Dismissed{};
  PassTurn(/*to_routine=*/false);
  AwaitTurn(/*of_routine=*/true);
}

void Technician::PassTurn(bool to_routine) {
  {
    const std::lock_guard lock(mutex_);
    routines_turn_ = to_routine;
  }
  turn_passed_.notify_one();
}

void Technician::AwaitTurn(bool of_routine) {
  std::unique_lock lock(mutex_);
  // The predicate is checked before sleeping, so a turn passed earlier is not missed.
  turn_passed_.wait(lock, [&] { return routines_turn_ == of_routine; });
}

bool OffersOk(const ui::WindowView& window) {
  return window.enabled && window.Item(ui::kOk).visible && window.Item(ui::kOk).enabled;
}

void AcceptEverything(Technician& technician) {
  technician.WaitUntil(OffersOk);
  technician.Click(ui::kOk);
}

}  // namespace sim
