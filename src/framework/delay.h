#pragma once

#include <cstdint>

// Waits far shorter than the system can sleep, in units of 10 microseconds.
//
// It spins, at a rate that it measures once against the millisecond clock. That takes a second or
// more, so all engines share one instance.
class DQDelay {
 public:
  static constexpr std::uint32_t kUnitsPerMs = 100;

  static DQDelay* Instance();
  DQDelay();

  // Above 10 ms it sleeps instead, for whole milliseconds.
  void Delay(std::uint32_t units) const;
  void Spin(std::uint32_t units) const;
  // A number of units that takes at least 15 ms to spin.
  std::uint32_t GetInitLoopCount() const;
  void CalibrateLoop();

  bool calibrated() const { return calibrated_; }

 private:
  std::uint32_t TimeSpinMs(std::uint32_t units) const;

  std::uint32_t loop_count_ = 50;  // Spin steps in a unit.
  bool calibrated_ = false;
};
