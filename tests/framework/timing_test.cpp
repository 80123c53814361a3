/*
 * Checks the spin delay and the tick-count wait on a virtual clock, which makes exact comparisons
 * possible. A Processor is the clock in force for as long as it lives; it passes calls on to the
 * virtual clock and changes only the number of spin steps. Each DQDelay is built after its
 * Processor, so that it calibrates itself to that speed, and MicrosecondsOf reads the same clock
 * before and after the work.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "framework/auto_cal_page.h"
#include "framework/delay.h"
#include "platform/system/clock.h"
#include "platform/tov_node/log_capture.h"

namespace {

// A processor whose spin step takes `slowdown` times the usual.
class Processor : public sys::Clock {
 public:
  explicit Processor(double slowdown, std::uint32_t first_tick = 0)
      : slowdown_(slowdown), clock_(first_tick) {}

  std::chrono::nanoseconds Elapsed() override { return clock_.Elapsed(); }
  std::uint32_t TickCount() override { return clock_.TickCount(); }
  void Sleep(std::uint32_t milliseconds) override { clock_.Sleep(milliseconds); }
  void Spin(std::uint64_t steps) override {
    // The product is cut to whole steps: at a slowdown of 0.05, 10 steps become 0.
    clock_.Spin(static_cast<std::uint64_t>(steps * slowdown_));
  }
  std::tm LocalTime() override { return clock_.LocalTime(); }

  double MicrosecondsOf(const std::function<void()>& work) {
    const auto start = Elapsed();
    work();
    return std::chrono::duration<double, std::micro>(Elapsed() - start).count();
  }

 private:
  double slowdown_;
  sys::VirtualClock clock_;
  // Declared last, so that it goes into force when clock_ is ready and is withdrawn before clock_
  // is destroyed.
  sys::Installed<sys::Clock> in_force_{*this};
};

TEST(Delay, CalibratesItselfToTheProcessorsSpeed) {
  for (const double slowdown : {0.05, 1.0, 4.0}) {
    // The tick count starts 256 ms before it wraps.
    Processor processor(slowdown, /*first_tick=*/0xFFFFFF00);
    const DQDelay delay;
    EXPECT_TRUE(delay.calibrated());
    // The argument counts units of 10 us: 1000 of them are 10,000 us, met here within 4 percent.
    EXPECT_NEAR(processor.MicrosecondsOf([&] { delay.Delay(1000); }), 10'000, 400) << slowdown;
    EXPECT_EQ(processor.MicrosecondsOf([&] { delay.Delay(0); }), 0);
  }
}

TEST(Delay, CalibratesItselfByTheLeastDisturbedRun) {
  struct Busy : Processor {
    using Processor::Processor;
    void Spin(std::uint64_t steps) override {
      Processor::Spin(steps);
      // Six spins of seven are drawn out by 30 ms. An average would be far too long, so the
      // calibration has to go by the shortest run.
      if (disturbed && ++spins % 7 != 0) Sleep(30);
    }
    bool disturbed = true;
    int spins = 0;
  } processor(10);
  const DQDelay delay;
  processor.disturbed = false;
  EXPECT_NEAR(processor.MicrosecondsOf([&] { delay.Delay(1000); }), 10'000, 400);
}

TEST(Delay, SleepsWholeMillisecondsAboveTen) {
  Processor processor(1);
  const DQDelay delay;
  std::ostringstream log;
  const tov_node::LogCapture capture(log);
  // 1099 units are 10.99 ms, of which the whole 10 ms are slept, while the log states the full
  // request.
  EXPECT_EQ(processor.MicrosecondsOf([&] { delay.Delay(1099); }), 10'000);
  EXPECT_THAT(log.str(), testing::HasSubstr("Delay( 10.99 msec );"));
}

TEST(WaitMs, WaitsItsTimeWhereverTheTickCountWraps) {
  // The starts give no wrap, a wrap after 256 ms, an end on the highest tick value and a wrap at
  // the very first tick.
  for (const std::uint32_t first_tick : {0U, 0xFFFFFF00U, 0xFFFFFFFFU - 1500, 0xFFFFFFFFU}) {
    Processor processor(1, first_tick);
    EXPECT_NEAR(processor.MicrosecondsOf([] { dqAutoCalPropertyPage::WaitMs(1500); }), 1'500'000,
                1000);
  }
}

// It looks at the tick count every 100 us, and so ends at the first look at which the count has
// moved on by the wait, wherever within a millisecond it starts.
TEST(WaitMs, EndsAtTheFirstLookThatSeesItsTime) {
  // A spin step is 0.1 us, so 3500 steps lie 350 us into the millisecond. The count moves on 650
  // us later and the look at 700 us is the first to see it, which makes a 1 ms wait last 700 us.
  const struct {
    std::uint64_t started_steps;  // Into the first millisecond.
    std::uint32_t milliseconds;
    double waited_us;
  } cases[] = {
      {0, 1500, 1'500'000}, {3500, 1500, 1'499'700}, {9999, 1500, 1'499'100},
      {3500, 1, 700},       {3500, 2, 1700},         {0, 0, 0},
  };
  for (const auto& [started_steps, milliseconds, waited_us] : cases) {
    Processor processor(1);
    processor.Spin(started_steps);
    EXPECT_EQ(processor.MicrosecondsOf([&] { dqAutoCalPropertyPage::WaitMs(milliseconds); }),
              waited_us)
        << milliseconds << " ms from step " << started_steps;
  }
}

}  // namespace
