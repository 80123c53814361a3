// How a software-calibration page measures: how many reads, and how far apart.

#include <chrono>

#include "manual/software/software_methods.h"
#include "platform/system/clock.h"
#include "sim/pcmcia/ulvask_card.h"
#include "sim/technician/wizards.h"
#include "tests/manual/pcmcia/card_fixture.h"
#include "tests/support/runs.h"

namespace {

// Counts the reads on their way to the simulated card, whose behaviour stays the same. A failed
// read is counted too.
class CountedCard : public sim::UlvaskCard {
 public:
  using UlvaskCard::UlvaskCard;

  const dqErrResult& AIn(int channel, int range, std::uint16_t* value) override {
    ++reads;
    return UlvaskCard::AIn(channel, range, value);
  }

  int reads = 0;
};

// An UlvaskA test averages 100 reads, each followed by 100 microseconds.
TEST(MeasuringWaits, AnUlvaskATestAverages100ReadsATenthOfAMillisecondApart) {
  CountedCard card({"Card", "1", "9", 0}, 1);
  const auto call = [&](const dqComponentNode& node) { dqPCMUlvaskACalMethod(&node).Calibrate(1); };
  test::Drive(card, call, [&](sim::Technician& t) {
    t.Click(ui::kWizardNext);
    for (const int button : {1040, 1041}) {
      const auto start = sys::Use<sys::Clock>().Elapsed();
      // The count is taken as a difference, so reads made before the test do not matter.
      const int reads = card.reads;
      sim::RunTest(t, button);
      EXPECT_EQ(card.reads - reads, 100);
      const std::chrono::duration<double, std::milli> took =
          sys::Use<sys::Clock>().Elapsed() - start;
      // A hundred waits of 0.1 ms make 10 ms. The narrow tolerance leaves no room for a wait
      // before the first read or for a longer one between two reads.
      EXPECT_NEAR(took.count(), 100 * 0.1, 1e-6);
    }
    t.Click(ui::kWizardNext);
    t.Click(ui::kWizardFinish);
  });
}

}  // namespace
