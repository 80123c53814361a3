#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/system/service.h"

namespace sys {

// Every wait and every timer goes through the clock.
class Clock {
 public:
  static constexpr std::chrono::nanoseconds kSpinStep{100};

  virtual ~Clock() = default;

  // Time since the clock was made. It never wraps.
  virtual std::chrono::nanoseconds Elapsed() = 0;
  // Milliseconds from an arbitrary start. It wraps after 49.7 days.
  virtual std::uint32_t TickCount() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Keeps the processor busy for `steps` steps of about kSpinStep each.
  virtual void Spin(std::uint64_t steps) = 0;
  virtual std::tm LocalTime() = 0;
};

template <>
Clock*& Slot<Clock>();

// A clock that jumps over every wait, and so sums the time that a real board would have taken.
// Its calendar starts on 15 March 2021 at 09:30:00.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(std::uint32_t first_tick = 0) : first_tick_(first_tick) {}

  std::chrono::nanoseconds Elapsed() override { return elapsed_; }
  std::uint32_t TickCount() override;
  void Sleep(std::uint32_t milliseconds) override;
  void Spin(std::uint64_t steps) override;
  std::tm LocalTime() override;

 private:
  std::uint32_t first_tick_;
  std::chrono::nanoseconds elapsed_{0};
};

inline std::uint32_t TickCount() { return Use<Clock>().TickCount(); }
inline void Sleep(std::uint32_t milliseconds) { Use<Clock>().Sleep(milliseconds); }

}  // namespace sys
