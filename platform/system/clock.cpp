/*
 * Supplies the default clock, which follows the machine's steady clock, and the members of a
 * virtual one whose waits merely add to a counter. Both derive their ticks from elapsed
 * nanoseconds through one helper.
 */
#include "platform/system/clock.h"

#include <thread>

namespace sys {
namespace {

using std::chrono::duration_cast;
using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// The fraction is dropped, so 1,999,999 ns is tick 1. The cast to 32 bits makes the count wrap to
// 0 after 4,294,967,295.
std::uint32_t Ticks(nanoseconds time) {
  return static_cast<std::uint32_t>(duration_cast<std::chrono::milliseconds>(time).count());
}

class RealClock final : public Clock {
 public:
  nanoseconds Elapsed() override { return steady_clock::now() - start_; }
  std::uint32_t TickCount() override { return Ticks(Elapsed()); }

  void Sleep(std::uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  // Paced by the steady clock, so that a step costs the same at any processor speed.
  void Spin(std::uint64_t steps) override {
    // The end is fixed once, before the loop, so slow passes don't add up. 25 steps end 2,500 ns
    // from now.
    const auto end = steady_clock::now() + kSpinStep * static_cast<std::int64_t>(steps);
    while (steady_clock::now() < end) {
    }
  }

  std::tm LocalTime() override {
    const std::time_t now = std::time(nullptr);
    std::tm time{};
    localtime_r(&now, &time);
    return time;
  }

 private:
  steady_clock::time_point start_ = steady_clock::now();
};

}  // namespace

template <>
Clock*& Slot<Clock>() {
  static RealClock real;
  static Clock* current = &real;
  return current;
}

// Unsigned addition wraps, so a first tick of 0xFFFFFFFF reaches 0 after one millisecond.
std::uint32_t VirtualClock::TickCount() { return first_tick_ + Ticks(elapsed_); }

void VirtualClock::Sleep(std::uint32_t milliseconds) {
  elapsed_ += std::chrono::milliseconds(milliseconds);
}

void VirtualClock::Spin(std::uint64_t steps) {
  elapsed_ += kSpinStep * static_cast<std::int64_t>(steps);
}

std::tm VirtualClock::LocalTime() {
  constexpr std::time_t kCalendarStart = 1615800600;
  const std::time_t now = kCalendarStart + duration_cast<std::chrono::seconds>(elapsed_).count();
  // UTC keeps the calendar independent of the host's time zone.
  std::tm time{};
  gmtime_r(&now, &time);
  return time;
}

}  // namespace sys
