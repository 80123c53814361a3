// The factors that the device library keeps for a UlvaskA-style board, when it cannot tell them.

#include <gmock/gmock.h>

#include "sim/pcmcia/ulvask_card.h"
#include "sim/technician/wizards.h"
#include "tests/support/runs.h"

namespace {

using testing::ElementsAre;

constexpr char kNotResponding[] = "The board does not respond.";
constexpr int kLowVoltageTest = 1040;

// A card whose device library fails to tell one of its factors, from when it is told which.
struct CardWithAnUnreadableFactor : sim::UlvaskCard {
  CardWithAnUnreadableFactor() : sim::UlvaskCard({"Card", "1", "9", dq::kBip5Volts}, 1) {}

  std::uint16_t AISfwCalFactor(int index) override {
    if (index != unreadable) return sim::UlvaskCard::AISfwCalFactor(index);
    Fail(dq::kErrNotResponding);
    return 0;
  }

  int unreadable = -1;
};

const host::Procedure& PCMUlvaskA() { return test::ProcedureOf("PCMUlvaskA"); }

TEST(UlvaskAFactors, ThatCannotBeReadOpenNoWizard) {
  for (const int index : {0, 3}) {
    CardWithAnUnreadableFactor card;
    card.unreadable = index;
    const auto transcript = test::Drive(card, PCMUlvaskA().call);
    EXPECT_THAT(transcript.Messages(), ElementsAre(kNotResponding));
    EXPECT_EQ(transcript.Result(ui::WindowView::Type::kWizard), std::nullopt);
  }
}

// A test sets the factors aside while it reads: those it could not read must not be put back.
TEST(UlvaskAFactors, ThatCannotBeSetAsideFailTheTestAndStayAsTheyWere) {
  for (const int index : {0, 2}) {
    CardWithAnUnreadableFactor card;
    const std::vector<std::uint8_t> stored = card.Stored();
    const auto transcript = test::Drive(card, PCMUlvaskA().call, [&](sim::Technician& user) {
      user.Click(ui::kWizardNext);
      card.unreadable = index;
      sim::RunTest(user, kLowVoltageTest);
      user.Click(ui::kOk);
      EXPECT_EQ(user.Look().Item(kLowVoltageTest).text, "Test");
      user.Click(ui::kCancel);
    });
    EXPECT_THAT(transcript.Messages(), ElementsAre(kNotResponding));
    EXPECT_EQ(card.Stored(), stored);
  }
}

}  // namespace
