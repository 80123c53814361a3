/*
 * Drives the calibration engines of two simulated boards, ZunketA and ZunketB, step by step and
 * compares result codes, scan counts and stored bytes with worked values. An engine works on a
 * board it is given: PrepareAI reads the reference voltages, then CalibrateStep measures one
 * channel on one range and stores a correction. Faults are put into the board between these calls,
 * so the place of a fault in the sequence decides which code is expected. The fixture installs a
 * virtual clock, which lets a test count settling times exactly.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "platform/system/clock.h"
#include "platform/tov_node/log_capture.h"
#include "sim/usb/vox_zunket.h"
#include "usb_net_auto/vox/zunket_cal.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using ZunketA = sim::VoxZunketA<voxUSBBoard>;
using ZunketB = sim::VoxZunketB<voxUSBBoard>;

class VoxEngine : public testing::Test {
  sys::VirtualClock clock_;
  // Declared after clock_, which it refers to, so that it is destroyed first.
  sys::Installed<sys::Clock> virtual_time_{clock_};
};

// Writes consecutive four-byte floats: std::exchange passes the current address on and leaves the
// next one behind.
void PutFloats(sim::ByteMemory& memory, int address, const std::vector<float>& values) {
  for (const float value : values) memory.PutFloat(std::exchange(address, address + 4), value);
}

// The references that an engine has chosen for a range, each as "volts:selector:mode".
template <class Engine>
struct Chooser : Engine {
  using Engine::Engine;

  // Reads the references again on each call, so a test may change the memory between two calls on
  // one engine. An empty list is returned as it is, because substr(1), which drops the leading
  // space, would throw on an empty string.
  std::string ListOf(int range) {
    this->ReadVRefs();
    std::ostringstream text;
    for (const auto& entry : this->VRefTable[range]) {
      text << ' ' << entry.Volts << ':' << entry.Source << ':' << entry.InputMode;
    }
    return text.str().empty() ? "" : text.str().substr(1);
  }
};

TEST(AIRangeTest, TruncatesAndDoesNotLimit) {
  const AIRange bits{16};
  // The top of the scale gives 65536, one more than 16 bits hold, so a caller has to limit the
  // count itself.
  EXPECT_EQ(bits.VoltsToCounts(1, 10), 65536);
  // 15.0003 / 20 * 65536 is 49152.98, and the fraction is dropped. Below the scale, -1 / 20 *
  // 65536 = -3276.8 becomes -3276, so the cut is towards zero.
  EXPECT_EQ(bits.VoltsToCountsRounded(1, 5.0003), 49152);
  EXPECT_EQ(bits.VoltsToCountsRounded(1, -11), -3276);
  EXPECT_EQ(AIRange{12}.VoltsToCounts(114, 1), 1024);
  EXPECT_STREQ(AIRange::RangeText(23), "Invalid Range");
  EXPECT_EQ(AIRange::MaxVolts(23), 30);
  EXPECT_STREQ(AIRange::RangeText(113), "Invalid Range");
  EXPECT_EQ(AIRange::MinVolts(8), -9999);
  EXPECT_EQ(bits.VoltsToCountsRounded(8, 1), 0);
}

TEST_F(VoxEngine, ZunketASortsItsReferencesAndPrefersAStoredGround) {
  ZunketA board(1);
  Chooser<voxZunketACal> engine(&board, nullptr);
  // Stored out of order on purpose: 5 V lies second here yet has selector 4 below, so the selector
  // follows from the value and not from the position. The stored 0.05 V stands in the lists as the
  // ground.
  PutFloats(board.memory, 0x80, {0.625, 5, -2.5, 0.05, -5, 2.5, -0.625, 1.25, -1.25});
  EXPECT_EQ(engine.ListOf(1), "-5:12:0 5:4:0 0.05:0:0");
  EXPECT_EQ(engine.ListOf(4), "-0.625:9:0 0.625:1:0 0.05:0:0");

  // Each within 0.1 V of its nominal voltage, as on a sound device.
  PutFloats(board.memory, 0x80,
            {0.7249, 5.0999, -2.4001, 0.0999, -4.9001, 2.5999, -0.5251, 1.3499, -1.3499});
  EXPECT_EQ(engine.ListOf(1), "-4.9001:12:0 5.0999:4:0 0.0999:0:0");
  EXPECT_EQ(engine.ListOf(14), "-1.3499:10:0 0.7249:1:0 1.3499:2:0 0.0999:0:0");
  EXPECT_EQ(engine.ListOf(4), "-0.5251:9:0 0.7249:1:0 0.0999:0:0");
  // One 0.1 V off, in either direction, and the device holds no reference that can be trusted.
  for (const float off : {0.1F, -0.1F}) {
    SCOPED_TRACE(off);
    PutFloats(board.memory, 0x80, {0.625, 5, -2.5, 0, -5, 2.5, -0.625F + off, 1.25, -1.25});
    // The shifted reference is the one near -0.625 V, which +/-10 V does not use, yet that range
    // loses its list too.
    for (const int range : {1, 0, 14, 4}) EXPECT_EQ(engine.ListOf(range), "") << range;
    EXPECT_EQ(engine.CalibrateStep(0), kImplausibleReference);
  }

  sim::VoxZunketA<voUSBBoard> twin(1);
  // 0x90 is the fifth float from 0x80. At 0.1 V off, one reference is enough to empty the list for
  // the vo generation as well.
  twin.memory.PutFloat(0x90, 0.1);
  EXPECT_EQ(Chooser<voZunketACal>(&twin, nullptr).ListOf(1), "");
}

TEST_F(VoxEngine, ZunketBSelectsItsReferencesByIndex) {
  ZunketB board(153, 1);
  PutFloats(board.memory, 0, {10.04, 10.06, 3.5, 3.52, -1, -10.05, 0, 0.35});
  Chooser<voxZunketBCal> engine(&board, nullptr);
  // Here the position is the selector: 3.52 V is at position 3. The closing 0 V entry has selector
  // 0 and mode 3, so it is not the 0 stored at position 6.
  EXPECT_EQ(engine.ListOf(1), "10.04:0:2 3.52:3:2 -10.05:5:2 0:0:3");
  EXPECT_EQ(engine.ListOf(14), "-1:4:2 0:0:3");
  EXPECT_EQ(engine.ListOf(4), "-1:4:2 0:0:3");
  // The engine limits what AIRange does not: 20.04 / 20 * 65536 is over 65667 and comes back as
  // 65535.
  EXPECT_EQ(engine.VoltsToCounts(1, 10.04), 65535);
}

TEST_F(VoxEngine, RecordsLieWhereTheDevicesLookForThem) {
  ZunketA a(1);
  PutFloats(a.memory, 0x80, {5, -5, 2.5, -2.5, 1.25, -1.25, 0.625, -0.625, 0});
  voxZunketACal a_engine(&a, nullptr);
  a_engine.PrepareAI();
  EXPECT_EQ(a_engine.StoreCorrection(0, 1, 1, 0), 0);
  EXPECT_THAT(a.memory.Bytes(0xB0, 4), ElementsAre(0x00, 0x80, 0x00, 0x40));
  EXPECT_EQ(a_engine.StoreCorrection(3, 4, 1, -1.9), 0);
  // 0x17C is 51 records of four bytes past 0xB0, and 51 = 3 * 16 + 3: sixteen channels to a range,
  // with range 4 in fourth place and channel 3 within it.
  EXPECT_THAT(a.memory.Bytes(0x17C, 4), ElementsAre(0x01, 0x80, 0x01, 0x30));

  ZunketB b(189, 1);
  EXPECT_EQ(voxZunketBCal(&b, nullptr).StoreCorrection(5, 14, 1.5, -2), 0);
  // Two little-endian floats, the slope before the offset: 0x3FC00000 is 1.5 and 0xC0000000 is -2.
  EXPECT_THAT(b.memory.Bytes(ZunketB::kTableAddress + 0xB0, 8),
              ElementsAre(0, 0, 0xC0, 0x3F, 0, 0, 0, 0xC0));
}

TEST_F(VoxEngine, WhatCannotBeStoredFailsAndWritesNothing) {
  ZunketA a(1);
  ZunketB b(153, 1);
  const auto before = std::pair(a.Stored(), b.Stored());
  voxZunketACal a_engine(&a, nullptr);
  a_engine.PrepareAI();
  EXPECT_EQ(a_engine.StoreCorrection(16, 1, 1, 9), 11);
  EXPECT_EQ(a_engine.StoreCorrection(0, 2, 1, 9), 11);
  // A slope of 0 is refused with the code of a failed reading, not with that of a failed write.
  EXPECT_EQ(a_engine.StoreCorrection(0, 1, 0, 9), 1);
  for (const auto writes :
       {sim::ByteMemory::Writes::kAreRefused, sim::ByteMemory::Writes::kAreIgnored}) {
    a.memory.writes = writes;
    EXPECT_EQ(a_engine.StoreCorrection(0, 1, 1, 9), 11);
  }

  EXPECT_EQ(voxZunketBCal(&b, nullptr).StoreCorrection(8, 1, 1, 9), 11);
  b.FitAI(16, 8);  // Of no generation's class, so without the table's address.
  EXPECT_EQ(voxZunketBCal(&b, nullptr).StoreCorrection(0, 1, 1, 9), 11);
  // Compared before the corrupted writes below, which must fail too but for which nothing is
  // claimed about the bytes they leave.
  EXPECT_EQ(std::pair(a.Stored(), b.Stored()), before);

  // Both read their records back.
  ZunketB corrupting(153, 1);
  corrupting.memory.writes = sim::ByteMemory::Writes::kAreCorrupted;
  EXPECT_EQ(voxZunketBCal(&corrupting, nullptr).StoreCorrection(0, 1, 1, 9), 11);
  a.memory.writes = sim::ByteMemory::Writes::kAreCorrupted;
  EXPECT_EQ(a_engine.StoreCorrection(0, 1, 1, 9), 11);
}

// The step is that of channel 1 on +/-10 V, after channel 0 has passed.
TEST_F(VoxEngine, StepTellsWhatIsWrongAndThenStoresNothing) {
  // Turns a wanted correction, ideal = slope * reading + offset, into the flaw that calls for it.
  // The flaw's gain works about mid-scale, 32768, hence the second term. With slope 1 and offset
  // 9990 the flaw is {1, -9990}: the board reads 9990 counts low.
  const auto fitting = [](double slope, double offset) {
    return [=](ZunketA& board) {
      board.FlawOf(1, 1) = {1 / slope, (32768 - offset) / slope - 32768};
    };
  };
  // The pairs bracket the limits: slopes between 0.9 and 1.2, offsets about 10000 either way. The
  // offsets of -11000 and 11000 would fail by themselves with 3 and 2, so the codes 4 and 5 show
  // that the slope is judged first. For drift, a fall of 3 passes where a rise of 2.2 fails.
  const struct {
    const char* what;
    std::function<void(ZunketA&)> fault;
    int result;
    // Scans started by the step. A plain step has 15, five for each of the three references of
    // +/-10 V.
    int scans;
  } cases[] = {
      {"steep", fitting(1.199, 0), 0, 15},
      {"too steep", fitting(1.201, -11000), 4, 15},
      {"flat", fitting(0.901, 0), 0, 15},
      {"too flat", fitting(0.899, 11000), 5, 15},
      {"high", fitting(1, 9990), 0, 15},
      {"too high", fitting(1, 10010), 2, 15},
      {"low", fitting(1, -9990), 0, 15},
      {"too low", fitting(1, -10010), 3, 15},
      {"equal readings", [](auto& board) { board.converter().Kill(); }, 1, 9},
      {"falling", [](auto& board) { board.scan_faults.drift = -3; }, 0, 15},
      {"creeping", [](auto& board) { board.scan_faults.drift = 1.8; }, 0, 15},
      {"rising", [](auto& board) { board.scan_faults.drift = 2.2; }, 1, 1 + 26 + 26},
      {"stalled", [](auto& board) { board.scan_faults.stalls_after = 100; }, 27, 2 + 2 + 4},
      {"short", [](auto& board) { board.scan_faults.ends_after = 100; }, 0, 15},
      {"empty", [](auto& board) { board.scan_faults.ends_after = 0; }, 27, 1 + 1 + 2},
      {"refused", [](auto& board) { board.scan_faults.refused_channel = 1; }, 54, 0},
      {"status error", [](auto& board) { board.scan_faults.status_error = 77; }, 77, 2 + 2 + 2},
      {"reference not selected", [](auto& board) { board.FailCall(1); }, 53, 0},
  };
  for (const auto& [what, fault, result, scans] : cases) {
    SCOPED_TRACE(what);
    ZunketA board(1);
    voxZunketACal engine(&board, nullptr);
    engine.PrepareAI();
    ASSERT_EQ(engine.CalibrateStep(0), 0);
    const auto stored = board.Stored();
    const int earlier_scans = board.scans();
    // Put in after PrepareAI has read the references, so that FailCall(1) meets the selection of a
    // reference and not that read.
    fault(board);
    EXPECT_EQ(engine.CalibrateStep(1), result);
    EXPECT_EQ(board.scans() - earlier_scans, scans);
    // Checks both ways: a failed step leaves the memory alone, and a passed one must have changed
    // it.
    EXPECT_EQ(board.Stored() == stored, result != 0);
  }
}

// On +/-1 V, whose outer references lie 3277 counts from the ends of the scale.
TEST_F(VoxEngine, ClippedReadingFailsTheStepUnlessItsReferenceIsAtTheLimit) {
  // The reference at -0.9 V belongs at 0.1 / 2 * 65536 = 3277 counts. An offset of -3000 leaves
  // 277, while -4000 would go below 0 and is clipped. At -1 V the target is 0 itself, so a reading
  // of 0 is accepted.
  const struct {
    double offset;
    float lowest_reference;  // As stored.
    int result;
  } cases[] = {{-3000, -0.9, 0}, {-4000, -0.9, 1},  {3000, -0.9, 0},
               {4000, -0.9, 1},  {-4000, -0.94, 1}, {-4000, -1, 0}};
  for (const auto& [offset, lowest_reference, result] : cases) {
    SCOPED_TRACE(testing::Message() << offset << " counts, " << lowest_reference << " V");
    ZunketB board(153, 1);
    board.FlawOf(0, 4) = {1, offset};
    // Position 4 of the references. It has to be written before PrepareAI reads them.
    board.memory.PutFloat(0x10, lowest_reference);
    const auto stored = board.Stored();
    voxZunketBCal engine(&board, nullptr);
    engine.PrepareAI();
    EXPECT_EQ(engine.CalibrateStep(24), result);
    EXPECT_EQ(board.Stored() == stored, result != 0);
  }
}

// A reference takes five scans and pauses of 50, 20 and 10 ms; a scan, 1 ms and five polls. The
// tolerance is for the transfers of the record.
TEST_F(VoxEngine, StepGivesEachReferenceItsTimeToSettle) {
  const auto step_ms = [](voxUSBBoardCal&& engine) {
    engine.PrepareAI();
    // Started after PrepareAI, so the read of the references is not timed.
    const auto start = sys::Use<sys::Clock>().Elapsed();
    EXPECT_EQ(engine.CalibrateStep(0), 0);
    return (sys::Use<sys::Clock>().Elapsed() - start) / std::chrono::milliseconds(1);
  };
  ZunketA a(1);
  // Three references of 5 * 416 + 80 = 2160 ms make 6480 ms. ZunketB has five references on this
  // range and polls faster: 5 * 285 = 1425 ms.
  EXPECT_NEAR(step_ms(voxZunketACal(&a, nullptr)), 3 * (5 * (1 + 5 * 83) + 80), 5);
  ZunketB b(153, 1);
  EXPECT_NEAR(step_ms(voxZunketBCal(&b, nullptr)), 5 * (5 * (1 + 5 * 8) + 80), 5);
}

// An erased reference is measured and fails as a reading. References that cannot be read fail
// every step at once, before a scan.
template <class Engine, class Board>
void ExpectEveryRangeFails(Board& board, int erased_at) {
  const bool erased = erased_at >= 0;
  if (erased) board.memory.Erase(erased_at, 4);
  // Taken after the erasure, which would otherwise count as a change made by the engine.
  const auto stored = board.Stored();
  Engine engine(&board, nullptr);
  if (!erased) board.FailCall(1);  // The read of the references.
  engine.PrepareAI();
  const int scans = board.scans();
  // A quarter of the steps is one range, so this tries the first channel of each of the four
  // ranges.
  for (int step = 0; step < engine.StepCount(); step += engine.StepCount() / 4) {
    EXPECT_EQ(engine.CalibrateStep(step), erased ? 1 : 12) << step;
  }
  EXPECT_EQ(board.scans() == scans, !erased);
  EXPECT_EQ(board.Stored(), stored);
}

TEST_F(VoxEngine, OneErasedOrUnreadableReferenceFailsEveryRange) {
  for (const int erased_at : {0x1C, -1}) {
    SCOPED_TRACE(erased_at);
    ZunketB b(153, 1);
    ExpectEveryRangeFails<voxZunketBCal>(b, erased_at);
    sim::VoxZunketA<voUSBBoard> a(1);
    ExpectEveryRangeFails<voZunketACal>(a, erased_at < 0 ? -1 : 0xA0);
  }
}

TEST_F(VoxEngine, StepsGoRangeByRangeAndTheDeviceIsLeftAsItWasFound) {
  ZunketB board(153, 1);
  {
    voxZunketBCal engine(&board, nullptr);
    EXPECT_EQ(board.AI()->GetChanInputMode(7), 2);
    engine.PrepareAI();
    // A step is the place of the range times eight, plus the channel. Step 16 is thus channel 0 of
    // the third range, and 32, one past the end, gives -1 for both.
    EXPECT_EQ(std::pair(engine.StepRange(7), engine.StepChannel(7)), std::pair(1, 7));
    EXPECT_EQ(std::pair(engine.StepRange(16), engine.StepChannel(16)), std::pair(14, 0));
    EXPECT_EQ(std::pair(engine.StepRange(32), engine.StepChannel(32)), std::pair(-1, -1));
    // Fails the step after a reference has been selected, so the output is still switched when the
    // engine goes out of scope. Its destructor has to put back both the output and the input
    // modes.
    board.scan_faults.refused_channel = 0;
    EXPECT_NE(engine.CalibrateStep(0), 0);
    EXPECT_NE(board.cal_output(), 0);
  }
  EXPECT_EQ(board.cal_output(), 0);
  for (int channel = 0; channel < 8; ++channel) {
    EXPECT_EQ(board.AI()->GetChanInputMode(channel), channel % 2);
  }
}

TEST_F(VoxEngine, ScanGivesItsStatisticsAndTracesARefusal) {
  sim::VoxZunketA<voUSBBoard> board(1);
  voZunketACal engine(&board, nullptr);
  board.AI()->SetChanInputMode(2, 3);
  board.FlawOf(2, 0) = {1, 0};
  board.converter().SetDither(0);
  board.scan_faults = {.refused_channel = 3, .stalls_after = {}, .ends_after = 2, .spike = 10};
  double mean = 0;
  double deviation = 0;
  double jump = 0;
  EXPECT_EQ(engine.GetRawData(2, 0, mean, deviation, jump), 0);
  // Two samples arrive, 32768 and 32778: mean 32773, jump 10, and a deviation of 5 because the
  // squares are divided by two, not by one.
  EXPECT_EQ(std::tuple(mean, deviation, jump), std::tuple(32773, 5, 10));

  std::ostringstream trace;
  const tov_node::LogCapture capture(trace);
  EXPECT_EQ(engine.GetRawData(3, 0, mean, deviation, jump), 54);
  // A refused scan leaves the results of the one before in place.
  EXPECT_EQ(mean, 32773);
  EXPECT_THAT(trace.str(), HasSubstr("voUSBBoardCal::GetRawData"));
  EXPECT_THAT(trace.str(), HasSubstr("54=dqAInScan(0, 3, 3, 4096, 12288, 0, _buffer, 32769);"));
}

}  // namespace
