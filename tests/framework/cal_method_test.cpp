/*
 * Tests the range table, the choice of an output channel, the rounding of a leading digit and the
 * window caption. The range tests hold the method's fields against the simulated converter or
 * fixed numbers. Where a window comes up, the code runs inside test::Drive, which plays the user's
 * part and returns a transcript.
 */
#include "framework/cal_method.h"

#include <gmock/gmock.h>

#include <limits>

#include "framework/caption.h"
#include "sim/converter.h"
#include "tests/support/plain_board.h"
#include "tests/support/runs.h"

namespace {

struct Method : dqCalMethod {
  using dqCalMethod::dqCalMethod;
  using dqCalMethod::FullScaleVolts;
  using dqCalMethod::MinVolts;
  using dqCalMethod::TopVolts;
  void Calibrate(int /*which*/) override {}
};

TEST(RangeTable, AgreesWithTheBoardsOwnRanges) {
  test::PlainBoard board;
  Method method(&board.node());
  dqString name;
  for (const int code :
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 101, 102, 103, 104, 105, 106, 107, 109}) {
    const sim::Span span = sim::SpanOf(code);
    EXPECT_EQ(method.VoltRangeMinMax(code, 4096, name), span.bipolar()) << code;
    EXPECT_EQ(method.MinVolts, span.low) << code;
    EXPECT_EQ(method.FullScaleVolts, span.high) << code;
    // The highest code lies one step below full scale: for -10 to 10 V and 4096 codes that is 10 -
    // 20 / 4096, about 9.9951 V.
    EXPECT_DOUBLE_EQ(method.TopVolts, span.high - span.width() / 4096) << code;
  }
  // Code 11 stands apart because its numbers are rounded: the width is 3.333 V and not twice 1.67,
  // which would be 3.34.
  method.VoltRangeMinMax(11, 4096, name);
  EXPECT_DOUBLE_EQ(method.TopVolts, 1.67 - 3.333 / 4096);
  EXPECT_STREQ(name.c_str(), "+/-1.67 Volts");
}

TEST(RangeTable, ShowsAMessageAndChangesNothingForAnUnknownCode) {
  test::PlainBoard board;
  const auto transcript = test::Drive(board, [](const dqComponentNode& node) {
    Method method(&node);
    dqString name;
    // A known code comes first so that there is something to keep: after the call with 108 the
    // minimum and the name are still those of code 2.
    method.VoltRangeMinMax(2, 4096, name);
    EXPECT_EQ(method.VoltRangeMinMax(108, 4096, name), 1);
    EXPECT_EQ(method.MinVolts, -2.5);
    EXPECT_STREQ(name.c_str(), "+/-2.5 Volts");
  });
  EXPECT_THAT(transcript.Messages(),
              testing::ElementsAre("Unknown voltage range (VoltRangeMinMax())"));
}

TEST(CalMethod, ReadsTheRangeOfTheOutputThatWasChosen) {
  test::PlainBoard board;
  board.FitAO(12, 2);
  board.DefineItem(dq::kBoardInfo, 0, dq::kItemDACRange, dq::kBip10Volts);
  board.DefineItem(dq::kBoardInfo, 1, dq::kItemDACRange, dq::kUni5Volts);
  for (const int button : {ui::kOk, ui::kCancel}) {
    // Both start at a value that OK has to overwrite: the second output gives channel 1 and range
    // 101, while Cancel must leave 7 in both.
    unsigned channel = 7;
    unsigned range = 7;
    test::Drive(
        board, [&](const dqComponentNode& node) { Method(&node).SelectDACChannel(channel, range); },
        [&](sim::Technician& user) {
          user.Do(ui::action::Choose{1008, 1});
          user.Click(button);
        });
    EXPECT_EQ(std::pair(channel, range),
              button == ui::kOk ? std::pair(1U, 101U) : std::pair(7U, 7U));
  }
}

TEST(RoundUpLeadingDigit, RoundsUpAndEndsForAnyArgument) {
  using Limits = std::numeric_limits<double>;
  // From 1 up the result is the next whole number, 12.5 to 13; below 1 the first significant digit
  // goes up, 0.0123 to 0.02. A value that is already round moves too, 1.0 to 2. Zero, negative,
  // infinite and NaN arguments give 0.
  const std::pair<double, double> cases[] = {
      {2.5, 3},
      {1.0, 2},
      {12.5, 13},
      {0.5, 0.6},
      {0.0123, 0.02},
      {0.00244, 0.003},
      {0, 0},
      {-1, 0},
      {Limits::infinity(), 0},
      {Limits::quiet_NaN(), 0},
  };
  for (const auto& [x, rounded] : cases)
    EXPECT_DOUBLE_EQ(dqCalMethod::RoundUpLeadingDigit(x), rounded) << x;
}

TEST(Caption, TellsWhereTheBoardSits) {
  struct Seated : test::PlainBoard {
    int BusNum() const override { return bus; }
    int SlotNum() const override { return slot; }
    std::uint8_t DevNum() const override { return 9; }
    int bus = 0;
    int slot = 0;
  };
  // In class 0 a slot number of -1 makes the caption fall back on device number 9, labelled "dev#"
  // on bus 0 and "slot#" on bus 2. Class 2 adds nothing.
  const struct {
    int board_class, bus, slot;
    std::string suffix;
  } cases[] = {{0, 0, 3, " (slot# 3)"},
               {0, 0, -1, " (dev# 9)"},
               {0, 2, -1, " (slot# 9)"},
               {1, 2, 3, " (slot 3)"},
               {2, 0, 3, ""}};
  for (const auto& [board_class, bus, slot, suffix] : cases) {
    Seated board;
    board.bus = bus;
    board.slot = slot;
    board.node().SetBoardClass(board_class);
    EXPECT_EQ(CaptionByBoardClass(board.node()), "Board Calibration: Plain" + suffix);
  }
}

}  // namespace
