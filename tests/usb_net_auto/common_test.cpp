#include <gmock/gmock.h>

#include <cmath>

#include "platform/system/clock.h"
#include "sim/usb/sixteen_bit_devices.h"
#include "usb_net_auto/common/cal_time.h"
#include "usb_net_auto/common/counts.h"
#include "usb_net_auto/common/line_fit.h"

namespace {

using testing::ElementsAre;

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

  device.FailCall(3);
  EXPECT_FALSE(WriteCalTimeRecord(memory, 500, CalTimeAccess::kBytewise));
  EXPECT_THAT(device.memory.Bytes(500, 6), ElementsAre(121, 3, 0xFF, 0xFF, 0xFF, 0xFF));

  const int calls = device.calls();
  EXPECT_TRUE(WriteCalTimeRecord(memory, 500, CalTimeAccess::kBlock));
  EXPECT_EQ(device.calls(), calls + 2);  // The write, and the read that checks it.
  EXPECT_THAT(device.memory.Bytes(500, 6), ElementsAre(121, 3, 15, 9, 30, 0));

  device.FailCall(1);
  EXPECT_EQ(ReadCalTimeRecord(memory, 500, CalTimeAccess::kBytewise), "Not available.");
}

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
  const FitPoint equal[] = {{32768.1, 1}, {32768.1, 2}, {32768.1, 6}};
  EXPECT_FALSE(FitLine(equal));
  const FitPoint erased[] = {{0, 1}, {1, NAN}};
  EXPECT_FALSE(FitLine(erased));
}

}  // namespace
