// The calibrated delay on the real clock: how long it takes to calibrate itself, and how long it
// then waits.

#include <benchmark/benchmark.h>

#include "framework/delay.h"

namespace {

void SelfCalibration(benchmark::State& state) {
  for ([[maybe_unused]] auto iteration : state) benchmark::DoNotOptimize(DQDelay());
}
BENCHMARK(SelfCalibration)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void WaitMicroseconds(benchmark::State& state) {
  const DQDelay& delay = *DQDelay::Instance();
  for ([[maybe_unused]] auto iteration : state) delay.Delay(state.range(0) / 10);
}
BENCHMARK(WaitMicroseconds)
    ->RangeMultiplier(10)
    ->Range(100, 100'000)
    ->Iterations(1)
    ->Repetitions(51)
    ->ReportAggregatesOnly()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
