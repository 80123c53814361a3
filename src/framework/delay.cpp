/*
 * Waits by busy spinning for short times and by a system sleep for longer ones. The constructor
 * calibrates the spin: it finds a length that the millisecond clock can measure, times it
 * repeatedly, and rescales the loop count by the fastest run. Every later Spin uses that count.
 */
#include "framework/delay.h"

#include <algorithm>
#include <cmath>

#include "device_interface/log_stream.h"
#include "platform/system/clock.h"

namespace {

constexpr std::uint32_t kLongestSpin = 10 * DQDelay::kUnitsPerMs;
// Caps a timed run, and is also the starting value of the search for the fastest one.
constexpr std::uint32_t kLongestRunMs = 999;
constexpr std::uint32_t kTooShortRunMs = 20;  // The tick is too coarse to time such a run.
constexpr int kRuns = 50;

}  // namespace

// The first call constructs the instance and so pays for the calibration.
DQDelay* DQDelay::Instance() {
  static DQDelay shared;
  return &shared;
}

DQDelay::DQDelay() { CalibrateLoop(); }

void DQDelay::Delay(std::uint32_t units) const {
  if (units <= kLongestSpin) return Spin(units);
  lout(kLogStep) << "Delay( " << static_cast<float>(units) / kUnitsPerMs << " msec );" << endl;
  // The division drops the fraction: 1050 units sleep for 10 ms.
  sys::Sleep(units / kUnitsPerMs);
}

void DQDelay::Spin(std::uint32_t units) const {
  // Widened to 64 bits before multiplying, since the product can exceed 32 bits.
  sys::Use<sys::Clock>().Spin(std::uint64_t{loop_count_} * units);
}

std::uint32_t DQDelay::TimeSpinMs(std::uint32_t units) const {
  const std::uint32_t start = sys::TickCount();
  Spin(units);
  // Unsigned subtraction stays right when the tick counter wraps once between the readings.
  return sys::TickCount() - start;
}

std::uint32_t DQDelay::GetInitLoopCount() const {
  const TabIt scope("DQDelay:: GetInitLoopCount");
  std::uint32_t length = 500;
  while (TimeSpinMs(length) < 15) length += 100;
  return length;
}

void DQDelay::CalibrateLoop() {
  const TabIt scope("DQDelay::CalibrateLoop");
  std::uint32_t length = GetInitLoopCount();
  lout(kLogStep) << "Initial LoopCount: " << length << endl;

  // The fastest run is the one that other processes disturbed least.
  std::uint32_t fastest = kLongestRunMs;
  for (int runs = 0; runs < kRuns;) {
    const std::uint32_t ms = std::min(TimeSpinMs(length), kLongestRunMs);
    if (ms > kTooShortRunMs) {
      fastest = std::min(fastest, ms);
      ++runs;
      continue;
    }
    lout(kLogFailure) << "LoopCount=" << length << "  msecs=" << ms << endl;
    lout(kLogFailure) << "Elapsed 'msec'(=" << ms << ") <= 20; doubling LoopCount" << endl;
    // Times of the shorter length cannot be compared with those of the doubled one, so the count
    // of runs starts again.
    fastest = kLongestRunMs;
    runs = 0;
    length *= 2;
    // Repeated doubling can overflow to 0, which would stay 0 for ever.
    if (length == 0) length = 100;
  }

  // With a count of 50, 600 units that took 30 ms should have taken 6, so the count becomes 600 /
  // 3000 * 50 = 10.
  loop_count_ = static_cast<std::uint32_t>(
      std::lround(static_cast<double>(length) / (fastest * kUnitsPerMs) * loop_count_));
  calibrated_ = true;
  lout(kLogMemory | kLogStep) << "Delay calibration is complete:" << endl;
  lout(kLogMemory | kLogStep) << "  cal_count=" << dec << loop_count_ << " ; msec=" << fastest
                              << " LoopCount=" << length << endl;
}
