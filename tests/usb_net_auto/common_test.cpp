/*
 * Checks the six-byte record of a calibration's time, the conversion of volts to counts, and the
 * line fit. The record is first turned into text, then written and read on a simulated device
 * whose calls can be made to fail, and last watched in the dialogs of whole calibration runs. A
 * time that is invalid and one that could not be read must give different texts.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "sim/usb/sixteen_bit_devices.h"
#include "tests/support/runs.h"
#include "usb_net_auto/common/cal_time.h"
#include "usb_net_auto/common/counts.h"
#include "usb_net_auto/common/line_fit.h"

namespace {

using testing::ElementsAre;

// The year counts from 1900, so 110 is 2010, while months and days count from 1. Hours 0 and 12
// both show as 12, told apart by AM and PM.
TEST(CalTime, ShowsOnlyATimeThatExists) {
  EXPECT_EQ(CalTimeText({110, 3, 5, 9, 7, 0}), "Fri, Mar 05, 2010 (09:07 AM)");
  EXPECT_EQ(CalTimeText({70, 1, 1, 0, 7, 0}), "Thu, Jan 01, 1970 (12:07 AM)");
  EXPECT_EQ(CalTimeText({112, 2, 29, 12, 0, 0}), "Wed, Feb 29, 2012 (12:00 PM)");
  EXPECT_EQ(CalTimeText({138, 12, 31, 23, 59, 59}), "Fri, Dec 31, 2038 (11:59 PM)");
  const CalTimeRecord invalid[] = {
      {69, 3, 5, 9, 7, 0},   {139, 3, 5, 9, 7, 0},  {110, 0, 5, 9, 7, 0},
      {110, 13, 5, 9, 7, 0}, {110, 3, 0, 9, 7, 0},  {110, 2, 29, 9, 7, 0},
      {110, 3, 5, 24, 7, 0}, {110, 3, 5, 9, 60, 0}, {110, 3, 5, 9, 7, 60},
  };
  for (const CalTimeRecord& record : invalid) EXPECT_EQ(CalTimeText(record), "Not available.");
}

TEST(CalTime, IsWrittenUpToTheFirstFailure) {
  sys::VirtualClock clock;
  const sys::Installed<sys::Clock> installed(clock);
  sim::HobrinQ device(1);
  const auto memory = DeviceMemory::OfDevice<dqHobrinBoard>(device);

  // Bytewise, each byte takes a call of its own, so a failure of the third leaves 121 and 3 stored
  // and the rest still 0xFF.
  device.FailCall(3);
  EXPECT_FALSE(WriteCalTimeRecord(memory, 500, CalTimeAccess::kBytewise));
  EXPECT_THAT(device.memory.Bytes(500, 6), ElementsAre(121, 3, 0xFF, 0xFF, 0xFF, 0xFF));

  const int calls = device.calls();
  EXPECT_TRUE(WriteCalTimeRecord(memory, 500, CalTimeAccess::kBlock));
  EXPECT_EQ(device.calls(), calls + 2);  // The write, and the read that checks it.
  EXPECT_THAT(device.memory.Bytes(500, 6), ElementsAre(121, 3, 15, 9, 30, 0));
}

TEST(CalTime, IsUnknownWhereARecordCannotBeRead) {
  sys::VirtualClock clock;
  const sys::Installed<sys::Clock> installed(clock);
  sim::HobrinQ device(1);
  const auto memory = DeviceMemory::OfDevice<dqHobrinBoard>(device);
  ASSERT_TRUE(WriteCalTimeRecord(memory, 500, CalTimeAccess::kBlock));

  // Whichever byte is lost, the time is unknown: a byte taken as 0 would show another time.
  const std::string stored = "Mon, Mar 15, 2021 (09:30 AM)";
  EXPECT_EQ(ReadCalTimeRecord(memory, 500, CalTimeAccess::kBytewise), stored);
  // FailCall counts from when it is set, so k picks the read of one of the six bytes.
  for (int k = 1; k <= 6; ++k) {
    device.FailCall(k);
    EXPECT_EQ(ReadCalTimeRecord(memory, 500, CalTimeAccess::kBytewise), "Could not be read.") << k;
  }
  device.FailCall(1);
  EXPECT_EQ(ReadCalTimeRecord(memory, 500, CalTimeAccess::kBlock), "Could not be read.");
  EXPECT_EQ(ReadCalTimeRecord(memory, 500, CalTimeAccess::kBlock), stored);
  device.memory.Erase(500, 6);
  EXPECT_EQ(ReadCalTimeRecord(memory, 500, CalTimeAccess::kBytewise), "Not available.");
}

std::string StoredTimeText(const sim::Board& board, int address) {
  CalTimeRecord record;
  std::copy_n(board.Stored().begin() + address, record.size(), record.begin());
  return CalTimeText(record);
}

// A run on a calibrated device, with each of its first and last calls failing in turn, where the
// time is read before the steps and after the store. Every time shown must be the one stored.
void ExpectNoMadeUpTime(const char* model, int time_address) {
  SCOPED_TRACE(model);
  constexpr int kEdge = 16;
  constexpr int kProgressDialog = 217;
  constexpr int kTimeText = 1141;
  const host::Procedure& procedure = test::ProcedureOf(model);
  const auto calibrated = [&] {
    auto board = test::ReadyBoard(procedure);
    EXPECT_EQ(host::Calibrate(procedure, *board).verdict, host::Verdict::kPass);
    return board;
  };
  const auto sound = calibrated();
  // The count is cumulative, so the first calibration is subtracted. The second is measured
  // because the failing runs below are second calibrations too.
  const int first = sound->calls();
  host::Calibrate(procedure, *sound);
  const int calls = sound->calls() - first;

  bool unread_before = false;
  bool unread_after = false;
  // Tries calls 1 to 16, then jumps to the last ones: with 100 calls, n goes from 16 to 84 and on
  // to 100. With 33 calls or fewer, none is skipped.
  for (int n = 1; n <= calls; n += n == kEdge ? std::max(1, calls - 2 * kEdge) : 1) {
    SCOPED_TRACE(n);
    const auto board = calibrated();
    const std::string before = StoredTimeText(*board, time_address);
    board->FailCall(n);
    const host::Report report = host::Calibrate(procedure, *board);
    const std::string after = StoredTimeText(*board, time_address);
    std::vector<std::string> shown;
    for (const auto& [window, result] : report.transcript.entries) {
      if (window.template_id != kProgressDialog) continue;
      const std::string& text = window.Item(kTimeText).text;
      // Without the placeholder and repeats, the front is the time shown before the steps and the
      // back is the latest one.
      if (text != "Loading ....." && (shown.empty() || shown.back() != text)) shown.push_back(text);
    }
    ASSERT_FALSE(shown.empty());
    for (const std::string& text : shown) {
      EXPECT_THAT(text, testing::AnyOf(before, after, "Could not be read."));
    }
    unread_before |= shown.front() == "Could not be read.";
    if (test::StatedSuccess(procedure, report)) {
      EXPECT_THAT(shown.back(), testing::AnyOf(after, "Could not be read."));
      unread_after |= shown.back() == "Could not be read.";
    }
  }
  // Without these two checks, a sweep that never hit either read of the time would pass and prove
  // nothing.
  EXPECT_TRUE(unread_before);
  EXPECT_TRUE(unread_after);
}

TEST(CalTime, ShownIsTheStoredOneOrSaidToBeUnread) {
  ExpectNoMadeUpTime("USB-117", 0x1FA8);
  ExpectNoMadeUpTime("ZunketA-vo", 0x1F4);
}

// Range 1 spans -10 to 10 V, so 4.95 V gives 14.95 / 20 * 65536 = 48988.16. The top of a range
// gives 65536, one more than 16 bits hold, and WholeCounts then returns 65535. Below the range it
// goes negative, with -3276.8 cut toward zero.
TEST(Counts, FollowTheRangeAndTheResolution) {
  EXPECT_DOUBLE_EQ(ExactCounts(16, 1, 4.95), 48988.16);
  EXPECT_EQ(ExactCounts(16, 0, 5), 65536);
  EXPECT_EQ(ExactCounts(14, 114, 1), 1024);
  EXPECT_EQ(ExactCounts(16, 15, 2.5), 49152);  // Not in the table.
  EXPECT_EQ(WholeCounts(16, 1, 4.95), 48988);
  EXPECT_EQ(WholeCounts(16, 1, 10), 65535);
  EXPECT_EQ(WholeCounts(16, 1, -11), -3276);
  EXPECT_EQ(LowWord(-4.0), 0xFFFC);
  EXPECT_EQ(LowWord(1e300), 0);
}

TEST(LineFit, NeedsFiniteReadingsThatDiffer) {
  const FitPoint scattered[] = {{0, 1}, {1, 2}, {2, 6}};
  EXPECT_DOUBLE_EQ(FitLine(scattered)->slope, 2.5);
  EXPECT_DOUBLE_EQ(FitLine(scattered)->offset, 0.5);
  // Without spread in the first coordinate there is no slope. 32768.1 has no exact binary form, so
  // rounding in the sums can leave a spread that is not quite zero.
  const FitPoint equal[] = {{32768.1, 1}, {32768.1, 2}, {32768.1, 6}};
  EXPECT_FALSE(FitLine(equal));
  const FitPoint erased[] = {{0, 1}, {1, NAN}};
  EXPECT_FALSE(FitLine(erased));
}

}  // namespace
