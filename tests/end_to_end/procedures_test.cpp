/*
 * Calibrates a board made ready from each of two seeds, for every procedure, and requires the run
 * to bring its error from outside the limit to within it.
 */
#include <gmock/gmock.h>

#include "tests/support/runs.h"

namespace {

using EveryProcedure = testing::TestWithParam<const host::Procedure*>;

TEST_P(EveryProcedure, BringsAWrongBoardWithinItsLimit) {
  for (const std::uint32_t seed : {1, 7}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const auto board = test::ReadyBoard(*GetParam(), seed);
    const host::Report report = host::Calibrate(*GetParam(), *board);
    // Without this, a board that was right from the start would pass even if the run did nothing.
    EXPECT_GT(report.error_before, report.limit);
    EXPECT_LE(report.error_after, report.limit);
    EXPECT_THAT(report.transcript.Clipped(), testing::IsEmpty());
    EXPECT_EQ(report.verdict, host::Verdict::kPass)
        << report.transcript.entries.back().window.Text();
  }
}

INSTANTIATE_TEST_SUITE_P(, EveryProcedure, testing::ValuesIn(test::AllProcedures()),
                         test::ProcedureName);

}  // namespace
