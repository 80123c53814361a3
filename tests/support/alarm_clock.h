#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/system/clock.h"

namespace test {

// The clock in force, with alarms that go off while the library sleeps or spins on it: what a
// person does at a moment when the library is busy. An alarm runs on the library's thread, at its
// very time, inside whatever wait the library is in.
class AlarmClock final : public sys::Clock {
 public:
  explicit AlarmClock(sys::Clock& inner = sys::Use<sys::Clock>()) : inner_(inner) {}

  // Runs `action` once `milliseconds` have passed from now.
  void In(std::uint32_t milliseconds, std::function<void()> action);

  std::chrono::nanoseconds Elapsed() override { return inner_.Elapsed(); }
  std::uint32_t TickCount() override { return inner_.TickCount(); }
  void Sleep(std::uint32_t milliseconds) override;
  void Spin(std::uint64_t steps) override;
  std::tm LocalTime() override { return inner_.LocalTime(); }

 private:
  // Advances to `end`, going off on the way, with `advance` taking the inner clock forward.
  void RunUntil(std::chrono::nanoseconds end,
                const std::function<void(std::chrono::nanoseconds)>& advance);

  sys::Clock& inner_;
  std::multimap<std::chrono::nanoseconds, std::function<void()>> alarms_;
};

}  // namespace test
