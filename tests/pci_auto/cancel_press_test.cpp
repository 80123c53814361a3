// Presses of Cancel while the PCI boards' progress dialogs run and store.

#include "tests/support/cancel_press.h"
#include "tests/support/runs.h"

namespace {

class CancelPress : public testing::TestWithParam<const host::Procedure*> {};

// Every one of these boards writes its memory a word or a byte at a time, waiting for each, for
// well over 100 ms in all.
TEST_P(CancelPress, IsAskedAboutOrComesAfterTheStoreAndLeavesTheOutcomeToBeRead) {
  test::ExpectEachCancelPressAskedOrLeftToBeRead(*GetParam(), {.store_lasts_more_than_ms = 100});
}

std::vector<const host::Procedure*> ProgressDialogs() {
  std::vector<const host::Procedure*> procedures;
  for (const auto& [model, section] : std::initializer_list<std::pair<const char*, sim::Section>>{
           {"GlumarB", sim::Section::kInput},
           {"GlumarB", sim::Section::kOutput},
           {"GlumarG", sim::Section::kInput},
           {"MorvekKn", sim::Section::kOutput},
           {"VemrinF", sim::Section::kInput},
           {"VemrinF", sim::Section::kOutput},
           {"JovarkA", sim::Section::kInput},
           {"JovarkA", sim::Section::kOutput},
           {"JovarkKe", sim::Section::kInput},
           {"JovarkKo", sim::Section::kOutput},
       }) {
    procedures.push_back(&test::ProcedureOf(model, section));
  }
  return procedures;
}

INSTANTIATE_TEST_SUITE_P(ProgressDialogs, CancelPress, testing::ValuesIn(ProgressDialogs()),
                         test::ProcedureName);

}  // namespace
