/*
 * Carries alarms on top of an inner clock: waits are cut at each alarm that falls due, its action
 * runs there, and the wait then goes on to its end.
 */
#include "tests/support/alarm_clock.h"

#include <utility>

namespace test {

void AlarmClock::In(std::uint32_t milliseconds, std::function<void()> action) {
  alarms_.emplace(Elapsed() + std::chrono::milliseconds(milliseconds), std::move(action));
}

void AlarmClock::Sleep(std::uint32_t milliseconds) {
  RunUntil(Elapsed() + std::chrono::milliseconds(milliseconds), [this](auto span) {
    // Rounded up, as a span of 1.2 ms cut to 1 ms would run the alarm early.
    inner_.Sleep(static_cast<std::uint32_t>(
        (span + std::chrono::milliseconds(1) - std::chrono::nanoseconds(1)) /
        std::chrono::milliseconds(1)));
  });
}

void AlarmClock::Spin(std::uint64_t steps) {
  RunUntil(Elapsed() + kSpinStep * static_cast<std::int64_t>(steps), [this](auto span) {
    inner_.Spin(
        static_cast<std::uint64_t>((span + kSpinStep - std::chrono::nanoseconds(1)) / kSpinStep));
  });
}

void AlarmClock::RunUntil(std::chrono::nanoseconds end,
                          const std::function<void(std::chrono::nanoseconds)>& advance) {
  while (!alarms_.empty() && alarms_.begin()->first <= end) {
    const auto next = alarms_.begin();
    if (next->first > Elapsed()) advance(next->first - Elapsed());
    // Taken out of the map before it runs, so that the action may set alarms or wait on this clock
    // without going off twice.
    const std::function<void()> action = std::move(next->second);
    alarms_.erase(next);
    action();
  }
  if (end > Elapsed()) advance(end - Elapsed());
}

}  // namespace test
