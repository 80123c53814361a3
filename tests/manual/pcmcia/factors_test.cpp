/*
 * Checks with fixed numbers how averaged readings become the integer factors of a correction
 * staircase, and how stored factors turn back into readings. The CalFac results are compared
 * through FactorsOf, which joins the factors' split high and low bytes. Scripted ports pin down
 * the order of port accesses in one conversion, and a virtual clock shows how long a measured
 * point takes.
 */
#include "framework/delay.h"
#include "manual/pcmcia/cal_fac.h"
#include "manual/software/ulvask_a_factors.h"
#include "platform/system/clock.h"
#include "platform/system/text.h"
#include "sim/pcmcia/ulvask_card.h"
#include "tests/manual/pcmcia/card_fixture.h"

namespace {

// Rounded offset, offset factor, gain factor, slope flag.
using Factors = std::array<int, 4>;

Factors FactorsOf(const CalFac& set) {
  return {set.GetRoundedOffset(), set.GetOffsetFactorHigh() << 8 | set.GetOffsetFactorLow(),
          set.GetGainFactorHigh() << 8 | set.GetGainFactorLow(), set.GetSlopeFlag()};
}

TEST(CalFac, TurnsReadingsIntoAStaircase) {
  // In the 12-bit row with 2040 and 3260 the span is 1220 where 1228.8 is due. It is 8.8 short, so
  // the error grows by one count in about 140 codes. The first step comes after half of that,
  // moved by the offset: 69.8 - 8 = 61.8, hence 62. Two equal readings leave no span, and the
  // factors stay 0.
  const struct {
    int bits;
    double mid;
    double upper;
    Factors factors;
  } cases[] = {
      {12, 2048, 3276.8, {0, 0xFFF, 0xFFF, 0}},
      {12, 2050, 3290, {2, 57, 110, 1}},
      {12, 2040, 3260, {-8, 62, 140, 0}},
      {12, 2040, 2040, {0, 0, 0, 0}},
      {12, 2048, 3276.55, {0, 2048, 2458, 0}},  // The first step lies beyond the range.
      {12, 2048, 3276.45, {0, 1755, 2340, 0}},  // The second lies beyond the highest factor.
      {12, 2048, 3276.8 + 1e-9, {0, 0xFFF, 0xFFF, 1}},  // Steps of more than 32 bits.
      {13, 4096, 6553.6, {0, 0x1FFF, 0x1FFF, 0}},
      {16, 32770, 52430.8 - 19.6608, {2, 502, 1000, 0}},
  };
  for (const auto& [bits, mid, upper, factors] : cases) {
    CalFac set;
    set.MidReading() = mid;
    set.UpperReading() = upper;
    set.ComputeFactors(0x700, bits == 16, bits == 13);
    EXPECT_EQ(FactorsOf(set), factors) << mid << ", " << upper;
    EXPECT_EQ(set.GetRangeId(), 104);
  }
  CalFac set;
  set.ComputeFactors(0x300, false, false);
  EXPECT_EQ(set.GetRangeId(), 255);

  // The mean of the gain errors above and below mid-scale, -0.1 % and -0.3 %.
  EXPECT_EQ(FactorsOf(dqFieldCal16(1, 32768, 13166.1824, 52409.1392)), (Factors{0, 250, 500, 0}));
  // The span is off by so little that a step would need more than 16 bits, so both factors stop at
  // 0xFFFF.
  EXPECT_EQ(FactorsOf(dqFieldCal16(1, 32768, 13107.2, 52428.8 - 1e-6)),
            (Factors{0, 0xFFFF, 0xFFFF, 0}));
}

TEST(CalRead, RebuildsTheReadingsFromWholeRecordsOnly) {
  // The length 12 covers 0x55 and the eleven bytes after it, so the record of range 1 lacks its
  // last byte and does not count. The record of range 3 holds -8, 62 and 140, from which the span
  // comes back as 1228.8 * 139 / 140 = 1220.02.
  const test::Bytes bytes = {0x22, 12, 0x55, 3, 0xF8, 62, 0, 140, 0, 1, 0, 9, 0, 100, 0};
  cis::Image image{};
  // Attribute memory has its bytes at even addresses.
  for (std::size_t i = 0; i < bytes.size(); ++i) image[2 * i] = bytes[i];
  const ReadTuple tuple(image, 0);

  const CalRead record(3, tuple, "", false);
  EXPECT_NEAR(record.MidReading(), 2039.942857, 1e-6);
  EXPECT_NEAR(record.UpperReading(), 3259.965714, 1e-6);
  EXPECT_FALSE(CalRead(1, tuple, "", false).Usable());
  EXPECT_FALSE(CalRead(2, tuple, "", false).Usable());
}

TEST(CalFac, ConvertsThroughThePorts) {
  struct Wiretap : sys::Ports {
    void Out16(std::uint32_t port, std::uint16_t value) override {
      traffic += sys::Format("%X<%X ", port, value);
    }
    std::uint16_t In16(std::uint32_t port) override {
      traffic += sys::Format("%X> ", port);
      return answers.at(reads++);
    }
    // Old results are read from 300 while 306 has bit 3 set: 0x08 asks for another round, 0xFFF7
    // ends it. After the start, 304 is polled until bit 7 is set, which 0xFF7F lacks and 0x80 has.
    // The 12-bit result is the upper part of the word, 0xABCD >> 4.
    std::vector<std::uint16_t> answers = {0, 0x08, 0, 0xFFF7, 0xFF7F, 0x80, 0xABCD};
    std::size_t reads = 0;
    std::string traffic;
  } ports;
  sys::VirtualClock clock;
  const sys::Installed<sys::Clock> time(clock);
  const sys::Installed<sys::Ports> bus(ports);
  EXPECT_EQ(CalFac::ReadADC(false, nullptr), 0xABC);
  EXPECT_EQ(ports.traffic, "304<20 302<FF00 300> 306> 300> 306> 300<0 304> 304> 300> ");
}

TEST(CalFac, LetsAPointSettleAndAveragesMoreReadingsOfSixteenBits) {
  sys::VirtualClock clock;
  const sys::Installed<sys::Clock> time(clock);
  DQDelay::Instance();  // Its own calibration takes time.
  sim::FendrilCard card(test::EightRanges(), 1);
  card.WhilePluggedIn([&] {
    const Win95Socket socket(1);
    for (const auto& [sixteen_bit, readings] : {std::pair(false, 200), std::pair(true, 1000)}) {
      const std::uint32_t start = clock.TickCount();
      EXPECT_TRUE(CalFac::MeasurePoint(0x1000, 0x800, socket, sixteen_bit));
      // A point takes 20 ms to settle and about 2 ms per reading: some 420 ms for 200 readings,
      // and 2020 ms for 1000.
      EXPECT_NEAR(clock.TickCount() - start, 20 + 2 * readings, readings / 10);
      EXPECT_EQ(card.control_word(), 0x1800);
    }
  });
}

TEST(UlvaskAAdjuster, SetsStartValueAndSteps) {
  // Spans of 2304 give the longest steps. In the first row the span is 2340, 36 more, so the error
  // rises by one count in 64. A negative reading gives 0x8000 throughout, the factors that correct
  // nothing.
  const struct {
    double readings[2];
    ulvask_a::Factors factors;
  } cases[] = {
      {{400, 2740}, {10, 32, 64, 1}},
      {{380, 2650}, {2, 11, 68, 0}},
      {{380.2, 2702.2}, {0xFFF9, 38, 128, 1}},
      {{-0.9, 2650}, {0x8000, 0x8000, 0x8000, 0x8000}},
      {{390, 2694}, {6, 32767, 32767, 0}},
      {{390, 2694.01}, {6, 32767, 32767, 1}},  // Steps of more than 16 bits.
  };
  sim::UlvaskCard card({"Card", "1", "9", 0}, 1);
  for (const auto& [readings, factors] : cases) {
    dqPCMUlvaskACalAdjuster(&card).Adjust(readings);
    EXPECT_EQ(ulvask_a::GetFactors(card), factors) << readings[0] << ", " << readings[1];
  }
}

}  // namespace
