#pragma once

#include <chrono>

#include "platform/system/clock.h"

namespace sim {

// The time for which a chip is busy, on the clock in force.
class BusyTimer {
 public:
  void Start(std::chrono::nanoseconds duration) {
    start_ = Now();
    end_ = start_ + duration;
    running_ = true;
  }
  void Stop() { running_ = false; }
  // From now on, whatever starts never ends.
  void Stick() { stuck_ = true; }

  bool Busy() {
    if (running_ && !stuck_) {
      // A board outlives the clock of a session, and the next clock starts again at zero.
      const auto now = Now();
      running_ = start_ <= now && now < end_;
    }
    return running_;
  }

 private:
  static std::chrono::nanoseconds Now() { return sys::Use<sys::Clock>().Elapsed(); }

  std::chrono::nanoseconds start_{0};
  std::chrono::nanoseconds end_{0};
  bool running_ = false;
  bool stuck_ = false;
};

}  // namespace sim
