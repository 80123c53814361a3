// How often a trim page reads the board while the user turns its pot, on the virtual clock.

#include <gmock/gmock.h>

#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/system/clock.h"
#include "sim/trim_pot/models.h"
#include "sim/trim_pot/trim_pot_board.h"
#include "tests/manual/trim_pot_support.h"
#include "tests/support/runs.h"

namespace {

// A board that notes when it is read. Reads within a millisecond of one another make one tick.
class TimedTrimBoard : public sim::TrimPotBoard {
 public:
  struct Tick {
    int reads;
    double ms;  // Since the tick before; for the first, since the clock started.
  };

  using TrimPotBoard::TrimPotBoard;

  const dqErrResult& AIn(int channel, int range, std::uint16_t* value) override {
    const auto now = sys::Use<sys::Clock>().Elapsed();
    const double since = std::chrono::duration<double, std::milli>(now - last_).count();
    if (ticks.empty() || since > 1) {
      ticks.push_back({0, std::chrono::duration<double, std::milli>(now - tick_start_).count()});
      tick_start_ = now;
    }
    ++ticks.back().reads;
    last_ = now;
    return TrimPotBoard::AIn(channel, range, value);
  }

  std::vector<Tick> ticks;

 private:
  std::chrono::nanoseconds last_{0};
  std::chrono::nanoseconds tick_start_{0};
};

// While its sheet waits for the user, an UlvaskA page averages ten reads every 350 ms.
TEST(TrimPageTiming, AnUlvaskAPageAveragesTenReadsEvery350Ms) {
  TimedTrimBoard board(sim::UlvaskA({}), 2);
  test::Drive(board, test::ProcedureOf("UlvaskA").call, [](sim::Technician& user) {
    test::ReachSheet(user);
    user.Wait(10);
  });
  ASSERT_GE(board.ticks.size(), 10);
  for (std::size_t i = 0; i < board.ticks.size(); ++i) {
    EXPECT_EQ(board.ticks[i].reads, 10);
    if (i > 0) {
      EXPECT_NEAR(board.ticks[i].ms, 350, 0.05);
    }
  }
}

}  // namespace
