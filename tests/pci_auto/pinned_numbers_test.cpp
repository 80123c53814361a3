// Numbers that a calibrated board does not show: how many conversions a reading averages, how long
// the engine waits before it, and how close a recheck must come. Each is watched from the board's
// side of the ports and on the virtual clock.

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "pci_auto/glumar/glumar_a.h"
#include "pci_auto/glumar/glumar_b.h"
#include "pci_auto/glumar/glumar_cw.h"
#include "pci_auto/glumar_g/glumar_g_engine.h"
#include "pci_auto/morvek/morvek_models.h"
#include "platform/system/clock.h"
#include "platform/tov_node/log_capture.h"
#include "sim/glumar/glumar_board.h"
#include "sim/glumar_g/glumar_g_board.h"
#include "sim/morvek/morvek_board.h"
#include "tests/pci_auto/paced_rig.h"
#include "tests/support/runs.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;

// A Glumar board that notes when each conversion starts. Conversions that start within a
// millisecond of one another belong to one reading.
class TimedBoard : public sim::GlumarBoard {
 public:
  struct Reading {
    int conversions;
    double quiet_ms;  // Since the last conversion before it.
  };

  using GlumarBoard::GlumarBoard;

  void Out16(std::uint32_t port, std::uint16_t value) override {
    if (port == BaseAddr(2)) Note(sys::Use<sys::Clock>().Elapsed());
    GlumarBoard::Out16(port, value);
  }
  std::uint16_t In16(std::uint32_t port) override {
    if (port != BaseAddr(2) || !quick_script || !quick_) return GlumarBoard::In16(port);
    return quick_script(quick_conversions_++);
  }

  std::vector<Reading> readings;
  // If set, what each quick conversion reads instead: one that starts 2 to 5 ms after the one
  // before it, as no regular reading does. They are counted from 0.
  std::function<std::uint16_t(int quick_conversion)> quick_script;

 private:
  void Note(std::chrono::nanoseconds now) {
    const double quiet = Ms(now - last_).count();
    quick_ = quiet > 2 && quiet < 5;
    if (readings.empty() || quiet > 1) {
      readings.push_back({0, quiet});
    }
    ++readings.back().conversions;
    last_ = now;
  }

  std::chrono::nanoseconds last_{0};
  bool quick_ = false;
  int quick_conversions_ = 0;
};

template <class Engine>
struct Rig {
  explicit Rig(const sim::GlumarModel& model) : board(model, /*seed=*/1) {}

  sys::VirtualClock clock;
  sys::Installed<sys::Clock> virtual_time{clock};
  TimedBoard board;
  sys::Installed<sys::Ports> plugged_in{board};
  std::ostringstream log;
  tov_node::LogCapture capture{log};
  dqWCalPCIAddressHelper addresses{{board.BaseAddr(0), board.BaseAddr(1), board.BaseAddr(2),
                                    board.BaseAddr(3), board.BaseAddr(4)}};
  Engine engine{&board, &addresses, DQDelay::Instance()};
};

// Readings by their size, each with the shortest quiet time before one of them.
std::map<int, double> Kinds(const std::vector<TimedBoard::Reading>& readings) {
  std::map<int, double> kinds;
  for (const auto& [conversions, quiet_ms] : readings) {
    const auto [kind, added] = kinds.emplace(conversions, quiet_ms);
    if (!added) kind->second = std::min(kind->second, quiet_ms);
  }
  return kinds;
}

TEST(PinnedNumbers, GlumarInputReadingsAverageTheirConversionsAfter120Ms) {
  const auto kinds = [](auto&& rig) {
    EXPECT_EQ(rig.engine.CalibrateAllAD(), 0);
    return Kinds(rig.board.readings);
  };
  EXPECT_THAT(kinds(Rig<dqGlumarBBoard>(sim::GlumarB())),
              testing::ElementsAre(testing::Pair(50, testing::DoubleNear(120, 0.5))));
  EXPECT_THAT(kinds(Rig<dqGlumarCwBoard>(sim::GlumarCw())),
              testing::ElementsAre(testing::Pair(100, testing::DoubleNear(120, 0.5))));
}

// Its most sensitive unipolar range is trimmed against histograms of 500 quick single conversions,
// each 2.5 ms after the last, and every regular reading from then on waits 8 ms instead of 120.
TEST(PinnedNumbers, AGlumarAHistogramCountsItsQuickReadingsAndShortensEveryLaterWait) {
  Rig<dqGlumarABoard> rig(sim::GlumarA());
  EXPECT_EQ(rig.engine.CalibrateAllAD(), 0);
  const std::vector<TimedBoard::Reading>& readings = rig.board.readings;
  const auto quick = [](const TimedBoard::Reading& reading) {
    return reading.conversions == 1 && reading.quiet_ms < 3;
  };
  int histograms = 0;
  bool shortened = false;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const auto& [conversions, quiet_ms] = readings[i];
    if (quick(readings[i])) {
      EXPECT_NEAR(quiet_ms, 2.5, 0.05);
      continue;
    }
    if (conversions == 1) {  // A histogram's first reading, which lets the converter settle.
      shortened = true;
      ++histograms;
      std::size_t end = i + 1;
      while (end < readings.size() && quick(readings[end])) ++end;
      EXPECT_EQ(end - i - 1, 500) << "histogram " << histograms;
    } else {
      EXPECT_EQ(conversions, 50) << "reading " << i;
    }
    EXPECT_GE(quiet_ms, shortened ? 8 : 120) << "reading " << i;
    if (shortened) {
      EXPECT_LT(quiet_ms, 20) << "reading " << i;
    }
  }
  EXPECT_GT(histograms, 2);
}

// A board whose zero moves once its first reference has been switched onto the input, as a warm
// component would move it. It moves on every bipolar range, so only the first range's offset,
// already trimmed, is left wrong by it.
class WarmingBoard : public TimedBoard {
 public:
  WarmingBoard(const sim::GlumarModel& model, double counts)
      : TimedBoard(model, /*seed=*/1), counts_(counts) {}

  void Out16(std::uint32_t port, std::uint16_t value) override {
    if (port == BaseAddr(2) && !warm_ && trims().source().value_or(0) != 0) {
      warm_ = true;
      for (unsigned range = 0; range < 4; ++range) input_errors(range, false).offset += counts_;
    }
    TimedBoard::Out16(port, value);
  }

 private:
  double counts_;
  bool warm_ = false;
};

struct Warmed {
  double worst_error;
  double limit;
  int gain_searches;
};

// How a run ends on a board whose zero moves by `counts`.
template <class Engine>
Warmed CalibrateWhileWarming(const sim::GlumarModel& model, double counts, const char* search) {
  WarmingBoard board(model, counts);
  sys::VirtualClock clock;
  const sys::Installed<sys::Clock> virtual_time{clock};
  const sys::Installed<sys::Ports> plugged_in{board};
  std::ostringstream log;
  const tov_node::LogCapture capture{log};
  dqWCalPCIAddressHelper addresses{{board.BaseAddr(0), board.BaseAddr(1), board.BaseAddr(2),
                                    board.BaseAddr(3), board.BaseAddr(4)}};
  Engine engine{&board, &addresses, DQDelay::Instance()};
  EXPECT_EQ(engine.CalibrateAllAD(), 0);
  const std::string text = log.str();
  int searches = 0;
  for (auto at = text.find(search); at != std::string::npos; at = text.find(search, at + 1)) {
    ++searches;
  }
  return {board.WorstError(sim::Section::kInput), board.Limit(sim::Section::kInput), searches};
}

// After its gain search a bipolar range reads ground once more, and is searched again unless it
// reads within half a count of its zero.
TEST(PinnedNumbers, AGlumarZeroThatMovesDuringTheGainSearchIsTrimmedAgain) {
  const std::pair<double, int> cases[] = {{0, 4}, {0.2, 4}, {-0.2, 4}, {1.4, 5}, {-1.4, 5}};
  for (const auto& [counts, searches] : cases) {
    SCOPED_TRACE(testing::Message() << "zero moved by " << counts);
    const Warmed b =
        CalibrateWhileWarming<dqGlumarBBoard>(sim::GlumarB(), counts, "Checking the offset...");
    EXPECT_EQ(b.gain_searches, searches);
    EXPECT_LE(b.worst_error, b.limit);
    const Warmed cw =
        CalibrateWhileWarming<dqGlumarCwBoard>(sim::GlumarCw(), counts, "Initial gainCode = ");
    EXPECT_EQ(cw.gain_searches, searches);
    EXPECT_LE(cw.worst_error, cw.limit);
  }
}

// A Jovark range's offset and gain are searched in turn, several times over: each moves the other
// a little.
TEST(PinnedNumbers, JovarkSearchesRunInTheirPasses) {
  test::PacedRig jovark_a("JovarkA");
  EXPECT_EQ(jovark_a.InputStep(0), 0);
  EXPECT_EQ(jovark_a.TimesLogged("dqCalJovarkA::CalBipolarADOffset"), 3);
  EXPECT_EQ(jovark_a.TimesLogged("dqCalJovarkA::CalBipolarADGain"), 3);
  test::PacedRig jovark_ke("JovarkKe");
  EXPECT_EQ(jovark_ke.InputStep(1), 0);
  EXPECT_EQ(jovark_ke.TimesLogged("dqCalJovarkKe::CalBipADFineOffset"), 3);
  EXPECT_EQ(jovark_ke.TimesLogged("dqCalJovarkKe::CalBipADFineGain"), 3);
  // Its unipolar coarse searches run in two passes, and its fine ones in four.
  EXPECT_EQ(jovark_ke.TimesLogged("dqCalJovarkKe::CalUniADCoarseOffset"), 2);
  EXPECT_EQ(jovark_ke.TimesLogged("dqCalJovarkKe::CalUniADFineOffset"), 4);
}

// A GlumarG scan whose busy bit never clears is polled 100 times for each sample it should hold,
// 10 microseconds apart, and then read as it is.
TEST(PinnedNumbers, AGlumarGScanThatStaysBusyIsGivenAMillisecondForEachTenSamples) {
  sim::GlumarGBoard board("GlumarG", 124, 1);
  test::Drive(board, [&](const dqComponentNode&) {
    dqWCalPCIAddressHelper addresses(
        {board.BaseAddr(0), board.BaseAddr(1), board.BaseAddr(2), board.BaseAddr(3)});
    dqCalGlumarGn engine(&board, &addresses, DQDelay::Instance());
    engine.DoADChannelCal(2, 0);
    const auto reading_ms = [&](unsigned samples) {
      const auto start = sys::Use<sys::Clock>().Elapsed();
      engine.ReadADC(samples);
      return Ms(sys::Use<sys::Clock>().Elapsed() - start).count();
    };
    board.Inject(sim::Fault::kStuckBusy);
    // Besides the polls, programming the scan and reading its 125 pairs take 15.1 ms.
    EXPECT_NEAR(reading_ms(250), 15.1 + 250 * 100 * 0.01, 0.01);
    EXPECT_NEAR(reading_ms(20) - reading_ms(10), 10 * 100 * 0.01 + 5 * 0.02, 0.01);
  });
}

// A Vemrin or Jovark acquisition whose DAQ_ACTIVE bit stays set is polled 100 times for each of
// its samples, 100 microseconds apart, and then read as it is.
TEST(PinnedNumbers, APacedAcquisitionThatStaysActiveIsGivenTenMillisecondsASample) {
  const auto reading_ms = [](const char* model, bool stuck, unsigned samples) {
    test::PacedRig rig(model);
    if (stuck) rig.Inject(sim::Fault::kStuckBusy);
    double ms = 0;
    rig.WithEngine([&](dqPCIBoardCal& engine) {
      const auto start = sys::Use<sys::Clock>().Elapsed();
      engine.ReadADC(samples);
      ms = Ms(sys::Use<sys::Clock>().Elapsed() - start).count();
    });
    return ms;
  };
  const struct {
    const char* model;
    unsigned asked;
    unsigned acquired;
  } cases[] = {{"VemrinG", 1000, 1000}, {"VemrinG", 10000, 8192}, {"JovarkKe", 1, 2000}};
  for (const auto& [model, asked, acquired] : cases) {
    SCOPED_TRACE(testing::Message() << model << ", " << asked << " samples");
    EXPECT_NEAR(reading_ms(model, true, asked) - reading_ms(model, false, asked),
                acquired * 100 * 0.1, 1);
  }
}

// A Morvek output whose comparator toggles around code 127, so that the search ends in a scan of
// the codes around it: each is given 100 ms to settle before its status is read twice, 10 ms apart.
TEST(PinnedNumbers, AMorvekScanGivesEachCodeATenthOfASecond) {
  class TogglingBoard : public sim::MorvekBoard {
   public:
    TogglingBoard() : MorvekBoard(sim::kMorvekModels[0], 1) {}

   private:
    std::uint16_t In16(std::uint32_t /*port*/) override {
      const std::map<unsigned, std::uint16_t> weights = {
          {125, 1}, {126, 2}, {127, 4}, {128, 2}, {129, 1}};
      const auto found = weights.find(trim(0, 2));
      return found != weights.end() ? found->second : 0x40;
    }
  } board;
  test::Drive(board, [&](const dqComponentNode&) {
    dqWCalPCIAddressHelper addresses({0, 0, board.BaseAddr(2)});
    dqCalMorvekBn engine(&board, &addresses, DQDelay::Instance());
    const auto start = sys::Use<sys::Clock>().Elapsed();
    EXPECT_EQ(engine.CalibrateDAC(1, 1, true, 2), 127);
    // 140 ms before the search, whose first status already toggles; four codes scanned; 100 ms
    // after the centroid is written; and the serial frames of the trim writes.
    constexpr double kSerialFramesMs = 7.15;
    EXPECT_NEAR(Ms(sys::Use<sys::Clock>().Elapsed() - start).count(),
                140 + 10 + 4 * (100 + 10) + 100 + kSerialFramesMs, 0.1);
  });
}

// From revision 2 a Vemrin stores its input trims as 12-bit words, of which only 0x080 to 0xF80
// are taken as they stand; the others read as mid-scale.
TEST(PinnedNumbers, AVemrinTrusts12BitTrimWordsFrom0x080To0xF80) {
  test::PacedRig rig("VemrinC");
  rig.SetRevision(2);
  const std::vector<std::uint16_t> stored = {0x0F81, 0x0F80, 0x0080, 0x007F};
  for (unsigned i = 0; i < stored.size(); ++i) rig.eeprom().SetWord(80 + i, stored[i]);
  rig.WithEngine([&](dqPCIBoardCal& engine) {
    engine.ReadADCCoefficients();
    engine.StoreADCCoefficients();
  });
  EXPECT_THAT(rig.Eeprom(80, 83), testing::ElementsAre(0x0800, 0x0F80, 0x0080, 0x0800));
}

// With both gain trims of an output dead, only a span within a count or so of its target passes:
// the fine search accepts about one part in 65536 of the span.
TEST(PinnedNumbers, AGlumarCwOutputSpanMustComeWithinOnePartIn65536) {
  const std::pair<double, bool> cases[] = {{-1, true},    {-0.5, true}, {0, true},    {0.5, true},
                                           {-2.5, false}, {-4, false},  {1.5, false}, {3, false}};
  for (const auto& [parts, passes] : cases) {
    SCOPED_TRACE(testing::Message() << "span off by " << parts << " parts in 65536");
    Rig<dqGlumarCwBoard> rig(sim::GlumarCw());
    ASSERT_EQ(rig.engine.CalibrateAllAD(), 0);
    rig.board.output_errors(1, 1) = {0, parts / 65536};
    rig.board.steps().output_coarse_gain = 0;
    rig.board.steps().output_fine_gain = 0;
    EXPECT_EQ(rig.engine.DoDACCal(1, 1) == 0, passes);
  }
}

// The fine search of a GlumarB output stops at the first code whose span lies within one part in
// 40960 of its target. On a board whose fine trim moves the span by a tenth of that, and whose
// readings resolve it, the span is left close inside the edge of that window. The input measures
// with its shipped mid-scale codes, and is made flawless for it.
TEST(PinnedNumbers, AGlumarBOutputSpanIsLeftWithinOnePartIn40960) {
  for (const double parts : {6.0, -6.0, 9.0}) {
    SCOPED_TRACE(testing::Message() << "span off by " << parts << " parts in 40960");
    Rig<dqGlumarBBoard> rig(sim::GlumarB());
    rig.board.DitherEvenly(50);
    for (unsigned range = 0; range < 4; ++range) rig.board.input_errors(range, false) = {0, 0};
    rig.board.output_errors(1, 1) = {0, parts / 40960};
    rig.board.steps().output_coarse_gain = 0;
    rig.board.steps().output_fine_gain = -0.1 / 40960;
    EXPECT_EQ(rig.engine.DoDACCal(1, 1), 0);
    EXPECT_THAT(std::abs(rig.board.OutputGainError(1, 1)) * 40960, testing::DoubleNear(0.8, 0.3));
  }
}

// With both gain trims of an output dead, only a span that already lies within one part in 40960
// passes; so does the GlumarB's fine window show where its readings resolve it.
TEST(PinnedNumbers, AGlumarBOutputSpanMustComeWithinOnePartIn40960) {
  const std::pair<double, bool> cases[] = {{0, true},    {0.6, true},   {-0.6, true},
                                           {1.5, false}, {-1.5, false}, {4, false}};
  for (const auto& [parts, passes] : cases) {
    SCOPED_TRACE(testing::Message() << "span off by " << parts << " parts in 40960");
    Rig<dqGlumarBBoard> rig(sim::GlumarB());
    rig.board.DitherEvenly(50);
    for (unsigned range = 0; range < 4; ++range) rig.board.input_errors(range, false) = {0, 0};
    rig.board.output_errors(1, 1) = {0, parts / 40960};
    rig.board.steps().output_coarse_gain = 0;
    rig.board.steps().output_fine_gain = 0;
    EXPECT_EQ(rig.engine.DoDACCal(1, 1) == 0, passes);
  }
}

// With its gain trim dead, a GlumarCw input range passes only if its slope already lies within
// 0.04 counts a volt of its target, bipolar or unipolar.
TEST(PinnedNumbers, AGlumarCwInputSlopeMustComeWithin004CountsAVolt) {
  constexpr double kCountsPerVolt = 65536 / 20.0;
  const std::pair<double, bool> cases[] = {{0, true},     {0.035, true},  {-0.035, true},
                                           {0.07, false}, {-0.07, false}, {0.15, false}};
  for (const bool unipolar : {false, true}) {
    for (const auto& [counts, passes] : cases) {
      SCOPED_TRACE(testing::Message() << (unipolar ? "unipolar" : "bipolar") << " slope off by "
                                      << counts << " counts a volt");
      Rig<dqGlumarCwBoard> rig(sim::GlumarCw());
      rig.board.steps().input_gain = 0;
      rig.board.input_errors(0, !unipolar).gain = 0;
      rig.board.input_errors(0, unipolar).gain = counts / kCountsPerVolt;
      EXPECT_EQ(rig.engine.DoADCal(0) == 0, passes);
    }
  }
}

// A JovarkA whose output 0 has an offset trim that moves the 1.25 V range by `coarse_counts` a
// code, and whose input is flawless with its stored mid-scale codes. Its zero on that range reads
// `zero_counts` above 32768 at coarse code 128.
std::int32_t JovarkOffsetStep(double coarse_counts, double zero_counts, bool dead_fine_trim) {
  sim::paced::Model model = test::PacedModel("JovarkA");
  // A count of the +/-5 V output is four of the 1.25 V input range.
  std::vector<sim::paced::Trim>& offset_trims = model.output.adjustments[0].trims;
  offset_trims[0].counts_per_code = -coarse_counts / 4;
  if (dead_fine_trim) offset_trims[1].counts_per_code = 0;
  test::PacedRig rig(model);
  for (unsigned adjustment = 0; adjustment < 2; ++adjustment) {
    rig.SetRightCode(sim::Section::kInput, adjustment, 128);
  }
  rig.SetOutputRightCode(0, 0, 0, 128 + zero_counts / coarse_counts);
  return rig.OutputStep(0, 0);
}

// A JovarkA output's fine offset search ends within half a count of zero. With the coarse steps
// wider than the coarse window, only code 128 lies in it, so the dead fine trim is left with what
// that code leaves.
TEST(PinnedNumbers, AJovarkAOutputZeroMustComeWithinHalfACount) {
  const std::pair<double, bool> cases[] = {{0, true},    {0.4, true},   {-0.4, true},
                                           {0.6, false}, {-0.6, false}, {1.5, false}};
  for (const auto& [counts, passes] : cases) {
    SCOPED_TRACE(testing::Message() << "zero off by " << counts << " counts");
    EXPECT_EQ(JovarkOffsetStep(10, counts, true) == 0, passes);
  }
}

// Its coarse offset search starts where its estimate puts the bottom of its window, 4 counts below
// zero, and stops at the first code inside. Where the code below zero reads 3.5 counts under it,
// that is where it stops, and a dead fine trim runs down to code 0 for want of it; 4.1 counts
// under, it lies outside the window, and the search stops at zero. The estimate is taken as an
// 8-bit code: with an eighth of a count a code, one that aimed 16 counts below zero would wrap past
// the top code to code 0, and end there.
TEST(PinnedNumbers, AJovarkOutputsCoarseOffsetAimsFourCountsBelowZero) {
  EXPECT_EQ(JovarkOffsetStep(3.5, 0, true), 2);
  EXPECT_EQ(JovarkOffsetStep(4.1, 0, true), 0);
  EXPECT_EQ(JovarkOffsetStep(0.125, 0, false), 0);
}

// The most sensitive unipolar range of a GlumarA finds its ground by histograms of quick readings.
// Here they are scripted: the first, with the coarse offset at 0, has its mean 0.7 above its main
// bin, and every later one has its mean `off` above that whatever the codes, as if both offset
// trims were dead. The coarse search accepts a mean within 0.5 of the first, and the fine one
// within 0.1; a search that does not runs its trim to an end, and the range fails.
TEST(PinnedNumbers, AGlumarAGroundHistogramMustComeWithinHalfACountAndThenATenth) {
  constexpr double kExcess = 0.7;
  const struct {
    double off;
    std::int32_t result;
    int coarse_code;  // The last that the coarse search tried.
  } cases[] = {{0.08, 0, 128},     {-0.08, 0, 128},     {0.12, 0x302, 128}, {-0.12, 0x303, 128},
               {0.45, 0x302, 128}, {-0.45, 0x303, 128}, {0.55, 0x302, 254}, {-0.55, 0x303, 1}};
  for (const auto& [off, result, coarse_code] : cases) {
    SCOPED_TRACE(testing::Message() << "histograms off by " << off);
    Rig<dqGlumarABoard> rig(sim::GlumarA());
    const auto& trims = rig.board.trims().dac8800();
    rig.board.quick_script = [&](int conversion) -> std::uint16_t {
      if (trims.code(6) == 0) {
        constexpr std::uint16_t kTargetBins[] = {51, 51, 51, 51, 51, 52, 52, 52, 53, 53};
        return kTargetBins[conversion % 10];
      }
      // Spread evenly between the two counts about the mean.
      const double mean = kExcess + off;
      return static_cast<std::uint16_t>(std::floor((conversion + 1) * mean) -
                                        std::floor(conversion * mean));
    };
    EXPECT_EQ(rig.engine.DoADCal(3), result);
    EXPECT_EQ(trims.code(6), coarse_code);
  }
}

}  // namespace
