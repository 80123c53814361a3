/*
 * Drives the input calibration of simulated USB and Ethernet devices and checks what is measured,
 * stored and reported. Tests on the ChannelEngines fixture call an engine's methods directly,
 * under a virtual clock; the others play a whole calibration through RunInput or ExpectFailure,
 * dialogs included. A test plants its flaw in the inputs, the memory or the transfers before the
 * engine or the run starts, or partway through a run with AtProgress. It then reads the outcome
 * from the return codes, the transcript and log, or the device's own memory and counters.
 */
#include <cmath>
#include <regex>

#include "framework/system_version.h"
#include "platform/dqw32/library_state.h"
#include "platform/system/clock.h"
#include "tests/usb_net_auto/channel_cal_support.h"
#include "usb_net_auto/ethernet/net_engines.h"
#include "usb_net_auto/hobrin/hobrin_k_engine.h"
#include "usb_net_auto/older_usb/usb_engine.h"
#include "usb_net_auto/vref_updaters.h"

namespace {

using enum sim::OlderUsb::Variant;
using test::AtProgress;
using test::Changed;
using test::ExpectFailure;
using test::RunInput;
using testing::ElementsAre;
using ScanFaults = sim::DeviceCore::ScanFaults;

// The reason given when the points of a fit read the same, so that they define no line.
constexpr char kNoConvergence[] = "Cal did not converge!";
// The reason given when a gain comes out near zero or negative, as an inverted input or a loose
// wire makes it.
constexpr char kGainTooLow[] = "Min bipolar gain code reached.";

// For the tests that call an engine themselves.
class ChannelEngines : public testing::Test {
 protected:
  // Declared ahead of installed_, which is built from it and must be destroyed first.
  sys::VirtualClock clock_;
  sys::Installed<sys::Clock> installed_{clock_};
  DQDelay delay_;
};

// The result is 0 or the reason for stopping, and a sound measurement takes one scan for each of
// the eight channels. The scan count shows where it stopped: with channel 2 refused, channels 0
// and 1 are counted and the refused one is not.
TEST_F(ChannelEngines, AHobrinMeasurementEndsAtTheFirstScanThatFails) {
  // A scan needs 1000 samples: with 999 it fails, and with 1000 it counts, even if a status error
  // follows. The spikes lie on either side of 1 % of 32768, which is 327.68 counts: 320 passes,
  // while 335 gives 2 above and 3 below.
  const struct {
    const char* name;
    ScanFaults faults;
    int result;
    int scans;
  } cases[] = {
      {"sound", {}, 0, 8},
      {"one channel refused", {.refused_channel = 2}, dq::kErrScanFailed, 2},
      {"endless", {.stalls_after = 5000}, 27, 1},
      {"empty", {.ends_after = 0}, 27, 1},
      {"too short, so that zeros enter the mean", {.ends_after = 999}, 2, 1},
      {"short but enough", {.ends_after = 1000}, 0, 8},
      {"status error without samples", {.stalls_after = 0, .status_error = 53}, 53, 1},
      {"status error after enough samples", {.status_error = 53}, 0, 8},
      {"a sample within 1 %", {.spike = 320}, 0, 8},
      {"a sample above 1 %", {.spike = 335}, 2, 1},
      {"a sample below 1 %", {.spike = -335}, 3, 1},
  };
  for (const auto& [name, faults, result, scans] : cases) {
    SCOPED_TRACE(name);
    // A new device for each case, so that scans() starts from zero.
    sim::HobrinZunketA device(1);
    device.scan_faults = faults;
    double means[8];
    EXPECT_EQ(dqZunketACal(&device, &delay_).MeasureChannels(0, 7, 1, means), result);
    EXPECT_EQ(device.scans(), scans);
  }
}

// The engine gives up with 27 after 8000 waits of 50 ms. That is 400 seconds, which pass on the
// fixture's virtual clock.
TEST_F(ChannelEngines, AnEndlessScanIsPolled8000Times) {
  sim::HobrinQ device(1);
  device.Inject(sim::Fault::kStuckBusy);
  dqHobrinQCal engine(&device, &delay_);
  const auto start = clock_.Elapsed();
  double mean = 0;
  EXPECT_EQ(engine.MeasureChannels(0, 0, 1, &mean), 27);
  EXPECT_EQ(clock_.Elapsed() - start, 8000 * std::chrono::milliseconds(50));
}

// A mean takes 100 answered queries on a channel. Losing each odd query doubles the 8 x 100 to
// 1600. Losing all of channel 1 stops after 100 + 2, and losing those past the 50th stops after 50
// + 2, since a query that is lost twice ends the measurement.
TEST_F(ChannelEngines, ALostQueryIsRepeatedOnce) {
  const struct {
    std::function<bool(int, int)> loses;
    int result;
    int queries;
  } cases[] = {
      {[](int, int query) { return query % 2 == 1; }, 0, 1600},
      // The device's own failure, rather than a reason from samples that were never read.
      {[](int channel, int) { return channel == 1; }, dq::kErrNotResponding, 102},
      {[](int, int query) { return query > 50; }, dq::kErrNotResponding, 52},
  };
  for (const auto& [loses, result, queries] : cases) {
    sim::LudremA device(1);
    device.loses_answer = loses;
    double means[8];
    EXPECT_EQ(voxLudremACal(&device, &delay_).MeasureChannels(0, 7, 1, means), result);
    EXPECT_EQ(device.queries, queries);
  }
}

TEST_F(ChannelEngines, ALostEthernetTransferIsRepeatedOnce) {
  constexpr int kWords = 64;
  sim::LudremA device(1);
  voxLudremACal engine(&device, &delay_);
  // Prepare reads the 64 coefficient words first, so call 65 is the first reference. Had the lost
  // transfer not been repeated, the reference would not match the stored one.
  device.FailCall(kWords + 1);  // The first reference, which is read after the coefficients.
  engine.Prepare();
  EXPECT_EQ(engine.NominalVRef(0), device.memory.Float(0x80));

  int calls = device.calls();
  device.FailCall(3);
  EXPECT_TRUE(engine.WriteADCCoefficients());
  // 64 writes and 64 reads back make 128 calls, and the repeat of the lost one makes 129.
  EXPECT_EQ(device.calls() - calls, kWords + 1 + kWords);  // Each word is read back.

  calls = device.calls();
  device.memory.writes = sim::ByteMemory::Writes::kAreRefused;
  EXPECT_FALSE(engine.WriteADCCoefficients());
  // With writes refused, the engine stops at the first word instead of trying the other 63.
  EXPECT_EQ(device.calls() - calls, 2);
}

// The band is a tenth of 32768, or 3276.8 counts, to either side of the target. An offset of 3276
// passes; 3277.5 is refused with 2 when above and 3 when below.
TEST_F(ChannelEngines, AReadingMayBeATenthFromItsTarget) {
  const auto first_step = [this](double offset) {
    sim::HobrinZunketA device(1);
    device.FlawOf(15, dq::kBip10Volts).offset = offset;
    dqZunketACal engine(&device, &delay_);
    engine.Prepare();
    // Steps run from 0 to 7. Index 8 must be refused and must have an empty text, without spoiling
    // the step that follows.
    EXPECT_NE(engine.CalibrateStep(8), 0);
    EXPECT_STREQ(engine.StepKindText(8), "");
    return engine.CalibrateStep(0);
  };
  EXPECT_EQ(first_step(3276), 0);
  EXPECT_EQ(first_step(3277.5), 2);
  EXPECT_EQ(first_step(-3276), 0);
  EXPECT_EQ(first_step(-3277.5), 3);

  // Makes CheckBand callable from here, so that readings can be put exactly on the bounds.
  struct Engine : dqUSBBoardCal {
    using dqUSBBoardCal::CheckBand, dqUSBBoardCal::dqUSBBoardCal;
  };
  sim::OlderUsb device = test::Usb117();
  Engine engine(&device, &delay_);
  // The mask selects channels 0 and 1. The third reading, 0, is far outside the band but belongs
  // to channel 2, so it must not count.
  engine.SetChannelMask(0x03);
  // A tenth of 2048 is 204.8 counts. Both bounds themselves belong to the band.
  const double at_the_bounds[] = {2048 + 204.8, 2048 - 204.8, 0};
  EXPECT_EQ(engine.CheckBand(engine.steps()[0], 2048, at_the_bounds), 0);
}

TEST_F(ChannelEngines, AnImplausibleReferenceIsTakenAsNominal) {
  const std::pair<float, float> cases[] = {{5.09F, 5.09F}, {5.1F, 5}, {4.9F, 5}, {NAN, 5}};
  for (const auto& [stored, used] : cases) {
    sim::HobrinQ device(1);
    device.memory.PutFloat(0x80, stored);
    const auto before = device.Stored();
    dqHobrinQCal engine(&device, &delay_);
    engine.Prepare();
    EXPECT_EQ(engine.NominalVRef(0), used);
    EXPECT_TRUE(device.Stored() == before);
  }
}

TEST(ReferenceEngine, SwitchesTheSourceAheadOfEachStepAndReleasesItAtTheEnd) {
  const auto changes = [](auto&& device) {
    RunInput(device);
    // Setting the same source several times in a row counts as one change. std::ranges::unique
    // moves the leftovers to the end, and the range it returns starts at them.
    device.sources.erase(std::ranges::unique(device.sources).begin(), device.sources.end());
    return device.sources;
  };
  EXPECT_THAT(changes(sim::HobrinQ(1)), ElementsAre(0, 4, 3, 0, 3, 4, 2, 1, 0));
  EXPECT_THAT(changes(sim::HobrinK("HobrinK-130", 130, 1)), ElementsAre(0, 1, 0));
  // Each source n from 4 down to 1 is followed by n + 8, its counterpart of the other sign. The
  // closing -1 is the release.
  const auto both_signs = ElementsAre(0, 4, 12, 3, 11, 2, 10, 1, 9, 0, -1);
  EXPECT_THAT(changes(sim::HobrinZunketA(1)), both_signs);
  EXPECT_THAT(changes(sim::LudremA(1)), both_signs);
}

TEST(ReferenceEngine, GivesEachSourceAQuarterSecondToSettle) {
  const auto waits = [](sim::Board&& device) {
    // The log needs a name of its own, because the regex iterators point into it while they count.
    const std::string log = RunInput(device).log;
    const std::regex wait(R"(Delay\( 250 msec)");
    return std::distance(std::sregex_iterator(log.begin(), log.end(), wait), {});
  };
  // One in each of the eight steps, and two more in each fit.
  EXPECT_EQ(waits(sim::HobrinQ(1)), 8 + 2);
  // Four fits with two extra waits each, where the HobrinQ above has a single fit.
  EXPECT_EQ(waits(sim::HobrinZunketA(1)), 8 + 4 * 2);
  EXPECT_EQ(waits(sim::LudremA(1)), 8 + 4 * 2);
}

// The ground reads 32768 + 17.8 = 32785.8, which rounds to 32786, or 0x8012. The gain adds 0xD034
// - 0x8012 = 20514 counts, so the reference reads 53299.8 and rounds to 53300, or 0xD034.
// Truncation would store 0x8011 and 0xD033.
TEST(ReferenceEngine, StoresRoundedReadingsInPairs) {
  const auto pair = [](auto&& device, int address) {
    // Exactly 1.25 V would read 53248 on a flawless input.
    const double reference = 16384 * device.memory.Float(0x88);
    // Dividing by the counts of this device's own reference makes the span come out at 20514,
    // whatever that reference is.
    device.FlawOf(3, dq::kBip2Volts) = {(0xD034 - 0x8012) / reference, 17.8};
    EXPECT_TRUE(RunInput(device).passed());
    return device.memory.Bytes(address, 4);
  };
  // The ground word comes first, and each word has its low byte first.
  const auto bytes = ElementsAre(0x12, 0x80, 0x34, 0xD0);
  // 0xFC is 0xB0 + 4 x (16 + 3): input 3 in the third group of eight four-byte records.
  EXPECT_THAT(pair(sim::HobrinQ(1), 0xFC), bytes);
  EXPECT_THAT(pair(sim::HobrinZunketA(1), 0x13C), bytes);
  EXPECT_THAT(pair(sim::LudremA(1), 0x13C),
              ElementsAre(testing::AnyOf(0x11, 0x12), 0x80, testing::AnyOf(0x33, 0x34), 0xD0));
}

TEST(ReferenceEngine, RefusesAFitThroughEqualReadings) {
  // On one range an input no longer follows its voltage.
  const auto flatten = [](sim::DeviceCore&& device) {
    // Without dither the readings are exactly equal. With it they could differ by chance and give
    // a meaningless line.
    device.converter().SetDither(0);
    device.FlawOf(1, dq::kBip5Volts).gain = 0;
    ExpectFailure(device, kNoConvergence);
  };
  flatten(sim::HobrinQ(1));
  flatten(sim::HobrinZunketA(1));
  flatten(sim::LudremA(1));
}

// The records are filled with a known pattern before the run, and those that no longer hold it
// have been written. Each count takes in one record past the table, which must stay as it was.
TEST(ChannelEngine, WritesOnlyTheChosenChannels) {
  const auto written = [](sim::DeviceCore&& device, const sim::Routine& script, int address,
                          int size, int count) {
    device.memory.PutBytes(address, std::vector<std::uint8_t>(size * count, 0xAA));
    const auto before = device.Stored();
    EXPECT_EQ(RunInput(device, script).outcome, host::Outcome::kCompleted);
    return Changed(before, device, address, size, count);
  };
  // Four ranges of eight records: channels 0 and 2 recur at steps of eight.
  EXPECT_THAT(written(sim::HobrinQ(1), test::Choose({0, 2}), 0xB0, 4, 33),
              ElementsAre(0, 2, 8, 10, 16, 18, 24, 26));
  // The gains follow the forty offsets.
  EXPECT_THAT(written(sim::HobrinK("HobrinK-130", 130, 1), test::Choose({5}), 0xB0, 2, 53),
              ElementsAre(5, 45));
  // Record 0 is the single-ended offset, 8 to 36 in steps of four are the first differential
  // pair's offsets on eight ranges, and 40 and 48 are the two gains. All eight ranges share the
  // one differential gain.
  EXPECT_THAT(written(test::Usb117(), test::Choose({0}), 0x1F00, 2, 53),
              ElementsAre(0, 8, 12, 16, 20, 24, 28, 32, 36, 40, 48));
  // No channels are chosen here. The tagged variant writes inputs 0, 2 and 6 single-ended, with
  // gains at 40, 42 and 46, and pair 2 differentially, with offsets from 10 to 38 and its gain at
  // 50.
  EXPECT_THAT(written(sim::OlderUsb("HobrinM-tagged", 122, kTagged, 1), {}, 0x1F00, 2, 53),
              ElementsAre(0, 2, 6, 10, 14, 18, 22, 26, 30, 34, 38, 40, 42, 46, 50));
}

TEST(ChannelEngine, FailsOnALooseWireAtAnyInputThatGoesToCal) {
  const auto loosen = [](auto&& device, int input) {
    SCOPED_TRACE(testing::Message() << device.node().BoardName().c_str() << ", input " << input);
    device.terminals.loose_input = input;
    ExpectFailure(device, kGainTooLow);
  };
  for (int input = 0; input < 8; ++input) {
    loosen(sim::HobrinQ(1), input);
    loosen(sim::HobrinK("HobrinK-130", 130, 1), input);
    loosen(test::Usb117(), input);
  }
  // Input 4 is covered through differential pair 2, the others as single-ended inputs.
  for (const int input : {0, 2, 4, 6}) {
    loosen(sim::OlderUsb("HobrinM-tagged", 122, kTagged, 1), input);
  }
}

// Channel 7 is made to read 32768 + 32700 plus its offset at full scale, which puts it just below
// or just above 65500. The gain examined is that of channel 0, because one channel near clipping
// removes the point from the fit of all.
TEST(HobrinQ, FitsThroughFullScaleOnlyWhereNoChannelClipsThere) {
  // A wrong voltage for the reference at full scale shows only if that point enters the fit.
  const auto moves_the_gain = [](double offset_of_channel_7) {
    std::uint16_t gains[2];
    for (const int i : {0, 1}) {
      sim::HobrinQ device(2);
      const double full_scale = 32768 * device.memory.Float(0x80) / 5;
      device.FlawOf(7, dq::kBip5Volts) = {32700 / full_scale, offset_of_channel_7};
      // Only the stored reference changes; the voltage at the input does not. A shift of 0.05 V
      // stays within the 0.1 V that still counts as plausible, so the engine uses it instead of
      // the nominal value.
      device.memory.PutFloat(0x80, device.memory.Float(0x80) + 0.05F * i);
      RunInput(device);
      gains[i] = device.memory.Word(0xD2);
    }
    return gains[0] != gains[1];
  };
  EXPECT_TRUE(moves_the_gain(31));   // 65499
  EXPECT_FALSE(moves_the_gain(33));  // 65501
}

TEST(HobrinQ, ChecksTheFittedGainAndItsSources) {
  // The progress position at which a source starts to be refused. Refusing ground from the start
  // would fail the first step and never reach the fit.
  constexpr int kBeforeTheFit = 5 * 12;
  sim::HobrinQ inverted(1);
  inverted.FlawOf(4, dq::kBip5Volts).gain = -0.5;
  ExpectFailure(inverted, kGainTooLow);

  sim::HobrinQ no_ground(2);
  ExpectFailure(no_ground, "The board does not respond.",
                AtProgress(kBeforeTheFit, [&] { no_ground.refused_source = 0; }));

  // The third point is optional: with its source refused, the fit uses the remaining points and
  // the run passes.
  sim::HobrinQ no_third_point(2);
  const auto refuse = AtProgress(kBeforeTheFit, [&] { no_third_point.refused_source = 4; });
  EXPECT_TRUE(RunInput(no_third_point, {}, refuse).passed());
}

// With the same downgraded memory, firmware 0x101 passes after 64 scans, 8 x 8, while 0x102 goes
// on to 80, 10 x 8, and fails.
TEST(HobrinQ, AdjustsTheGroundOfOldFirmwareWithoutReferenceData) {
  for (const int firmware : {0x101, 0x102}) {
    sim::HobrinQ device(2);
    device.Downgrade();
    device.firmware = firmware;
    EXPECT_EQ(RunInput(device).passed(), firmware == 0x101);
    EXPECT_EQ(device.scans(), firmware == 0x101 ? 64 : 80);
  }
}

// Each reading loses its fraction: 2048 - 0.1 gives 2047, 2048 + 512 - 0.1 gives 2559, and 2048 +
// 20.9 gives 2068. The last is 2048 + 1280 x 1.01 + 10 = 3350.8, stored as 3350.
TEST(HobrinK, WarmsUpAndStoresTruncatedReadings) {
  sim::HobrinK device("HobrinK-248", 248, 1);
  device.FlawOf(2, dq::kBip10Volts) = {1, -0.1};
  device.FlawOf(8 + 1, dq::kBip2Volts).offset = 20.9;
  device.FlawOf(8 + 3, dq::kBip4Volts) = {1.01, 10};
  RunInput(device);
  EXPECT_EQ(device.memory.Word(0xB4), 2047);
  EXPECT_EQ(device.memory.Word(0x104), 2559);
  EXPECT_EQ(device.memory.Word(0xB0 + 2 * 29), 2068);
  EXPECT_EQ(device.memory.Word(0x116), 3350);
  // 20 scans to warm up, then one for each of the 40 offsets and 12 gains.
  EXPECT_EQ(device.scans(), 20 + 52);
  EXPECT_TRUE(dqw32::ErrorHandlingIsOff());
}

TEST_F(ChannelEngines, HobrinKNeedsNoWarmingUpOnNt5) {
  // Forgotten before, so that a version found by an earlier test does not decide this one, and
  // again after, so that this one does not reach later tests.
  ForgetOSVersion();
  sim::HobrinK device("HobrinK-130", 130, 1);
  const dqHobrinKCal engine(&device, &delay_);
  // Nothing but the constructor has run, so a scan counted here would be part of the warming up.
  EXPECT_EQ(device.scans(), 0);
  ForgetOSVersion();
}

TEST(OlderUsb, StoresSignedOffsetsAndOneSlopeForAllDifferentialRanges) {
  sim::OlderUsb device = test::Usb117();
  device.converter().SetDither(0);
  // Taken before the reference is overwritten, because the simulated voltage goes on following the
  // original value. Dividing by it below gives exact spans of 512 and 250 counts.
  const double cal_counts = 204.8 * device.memory.Float(0x1FA0);  // On +/-10 V.
  device.memory.PutFloat(0x1FA0, 2.5);
  device.FlawOf(1, dq::kBip10Volts) = {512 / cal_counts, 4};
  device.FlawOf(8 + 2, dq::kBip20Volts) = {2 * 250 / cal_counts, 0};
  device.FlawOf(8 + 2, dq::kBip1Volts).offset = -60;
  RunInput(device);
  // Input 1 has a slope of 1 and reads ground at 2052, so its offset is 2048 - 2052 = -4, stored
  // in two's complement.
  EXPECT_EQ(device.memory.Word(0x1F02), 0xFFFC);
  EXPECT_EQ(device.memory.Word(0x1F52), 2560);
  // The pair spans 250 counts where 256 are due, a slope of 1.024. The stored gain is the ideal
  // code divided by the slope: (2048 + 256) / 1.024 = 2250.
  EXPECT_EQ(device.memory.Word(0x1F64), 2250);
  EXPECT_EQ(device.memory.Word(0x1F14), 0xFFCF);  // 2048 - 2048 x 1.024
  EXPECT_EQ(device.memory.Word(0x1F4C), 12);      // 2048 - 1988 x 1.024
}

// Said as the device library's error, which the scan returned.
TEST(OlderUsb, FailsOnAScanThatIsLostOnOneChannel) {
  sim::OlderUsb device = test::Usb117();
  device.scan_faults.refused_channel = 1;
  ExpectFailure(device, "The scan lost samples.");
}

TEST(OlderUsb, RefusesADifferentialInputThatStaysNearGround) {
  // With this offset the gain reading is inside its band: level with ground, just below it, just
  // above, and far enough below for the offsets of a falling line to fit their words.
  for (const double gain : {0.0, -0.02, 0.02, -0.1}) {
    sim::OlderUsb device = test::Usb117();
    device.converter().SetDither(0);
    // On this range a reference of about 2.5 V is due at 2304, so the band starts near 2099. Even
    // a gain of -0.1 reads about 2048 + 80 - 25.6 = 2102 and passes the band check, which leaves
    // the refusal to the check of the slope.
    device.FlawOf(8 + 3, dq::kBip20Volts) = {gain, 80};
    ExpectFailure(device, kGainTooLow);
  }
}

// An input that refuses to go back to single-ended once it has been differential.
struct StuckModeInput : sim::ModalInput {
  using ModalInput::ModalInput;
  // Single-ended is refused only while the input is differential, so the steps before the first
  // differential one run as usual.
  int SetSingleEnded(unsigned mode) override {
    if (mode == 1 && single_ended == 0) return dq::kErrNotConfigurable;
    return ModalInput::SetSingleEnded(mode);
  }
};

// Left differential, the single-ended gain step would read channel 0's pair, whose high input is
// at CAL as well: inside the band, but not the gain of input 0.
TEST(TwelveBitInputs, FailAStepWhoseInputModeCannotBeSet) {
  const auto stick = [](auto& device) {
    device.template FitAI<StuckModeInput>(12, 8);
    const auto before = device.Stored();
    // The run needs a channel choice, which ExpectFailure does not take, so its main checks are
    // repeated here.
    const test::InputRun run = RunInput(device, test::Choose({0}));
    EXPECT_EQ(run.reason(), "This setting cannot be changed on the board.");
    EXPECT_FALSE(run.transcript.Said("Calibration Complete..."));
    EXPECT_TRUE(device.Stored() == before);
  };
  sim::OlderUsb usb = test::Usb117();
  stick(usb);
  sim::HobrinK hobrin_k("HobrinK-248", 248, 1);
  stick(hobrin_k);
}

// First the tag's letters stand behind a zero byte and go unseen, so the device asks for channels
// like the numbered variant. Then the twelve bytes before 0x1FDC are erased, which leaves no zero
// in the way, and the same letters are found.
TEST(HobrinM, SeesItsTagOnlyBeforeTheFirstZeroByte) {
  sim::OlderUsb device("HobrinM", 122, kNumbered, 1);
  device.memory.PutBytes(0x1FD0, {'A', 0, 'x', 's', 'D', 'T'});
  EXPECT_TRUE(RunInput(device).transcript.Said("Select the channels"));
  device.memory.Erase(0x1FD0, 12);
  device.memory.PutBytes(0x1FDC, {'x', 's', 'D', 'T'});
  EXPECT_TRUE(RunInput(device).transcript.Said("Analog input pins: 1 4 7 8 10"));
}

// Where the tag cannot be read, the device is neither variant: the run fails before it shows either
// variant's connections, and stores nothing.
TEST(HobrinM, TagThatCannotBeReadFailsTheRunBeforeAnyPrompt) {
  sim::OlderUsb device("HobrinM-tagged", 122, kTagged, 1);
  // Thirteen reads for the coefficients and one for the reference come before it.
  device.FailCall(15);  // The tag, after the coefficients and the reference.
  const auto before = device.Stored();
  const test::InputRun run = RunInput(device);
  EXPECT_FALSE(run.transcript.Said("Select the channels"));
  EXPECT_FALSE(run.transcript.Said("Analog input pins"));
  EXPECT_FALSE(run.transcript.Said("Calibration Complete..."));
  EXPECT_TRUE(run.Logged("Tag: read error 55"));
  EXPECT_EQ(device.Stored(), before);
}

TEST(FamilyUpdaters, RestoreErasedReferencesFromTheRegisteredFile) {
  const auto restore = [](sim::DeviceCore&& device, int address, int count) {
    std::ostringstream text;
    // Nine significant digits bring a float back unchanged, which the comparison of bytes at the
    // end relies on.
    text.precision(9);
    text << "Reference Voltages 2021\n";
    for (int i = 0; i < count; ++i) text << "V = " << device.memory.Float(address + 4 * i) << '\n';
    const auto references = device.memory.Bytes(address, 4 * count);
    device.Inject(sim::Fault::kErasedReferences);
    // The surplus number on the last line must be ignored. The object has to outlive the run,
    // which looks the file up while it is registered.
    const test::RegisteredFile<voxNetVRefUpdater> file(text.str() + "7\n");
    EXPECT_TRUE(RunInput(device).passed());
    EXPECT_EQ(device.memory.Bytes(address, 4 * count), references);
  };
  restore(sim::HobrinQ(2), 0x80, 5);
  restore(sim::HobrinZunketA(1), 0x80, 9);
  restore(sim::LudremA(1), 0x80, 9);
  restore(test::Usb117(), 0x1FA0, 1);
}

// References from the file that the device acknowledges and loses would be taken for its own.
TEST(FamilyUpdaters, FailTheRunAndWriteNothingMoreWhereTheReferencesDoNotHold) {
  const auto lose = [](sim::DeviceCore&& device, int address, int count) {
    std::ostringstream text;
    text << "Reference Voltages\n";
    // The factor makes the file's values differ from those in the device. If they were equal, a
    // lost write would still read back as correct.
    for (int i = 0; i < count; ++i) text << device.memory.Float(address + 4 * i) * 1.0001 << '\n';
    const test::RegisteredFile<dqHobrinVRefUpdater> file(text.str());
    device.memory.loses = {{address, 4 * count}};
    ExpectFailure(device, "Error in writing cal factors to NvRAM.");
  };
  lose(sim::HobrinQ(2), 0x80, 5);
  lose(sim::HobrinZunketA(1), 0x80, 9);
  lose(sim::LudremA(1), 0x80, 9);
  lose(test::Usb117(), 0x1FA0, 1);
}

// An unreadable reference, or old firmware's unreadable reference data, fails the first step
// before any prompt. One that reads as implausible is taken as nominal.
TEST_F(ChannelEngines, AReferenceThatCannotBeReadFailsTheFirstStep) {
  sim::HobrinQ hobrin(1);
  dqHobrinQCal hobrin_engine(&hobrin, &delay_);
  // 32 records of two words each are read one word at a time, so the first reference is call 65.
  hobrin.FailCall(2 * 32 + 1);  // The first reference, after the coefficients.
  hobrin_engine.Prepare();
  EXPECT_EQ(hobrin_engine.CalibrateStep(0), dq::kErrMemoryAccess);

  sim::HobrinZunketA zunket(1);
  dqZunketACal zunket_engine(&zunket, &delay_);
  zunket.FailCall(2 * 64 + 9);  // The last reference.
  zunket_engine.Prepare();
  // Prepare returns nothing here, so the read error has to surface from the step, even when a
  // later step is the first one asked for.
  EXPECT_EQ(zunket_engine.CalibrateStep(4), dq::kErrMemoryAccess);

  sim::HobrinQ old_firmware(1);
  old_firmware.Downgrade();
  old_firmware.FailCall(2);  // After the source is set, the reference data.
  dqHobrinQCal old_engine(&old_firmware, &delay_);
  old_engine.Prepare();
  EXPECT_EQ(old_engine.CalibrateStep(0), dq::kErrMemoryAccess);

  sim::OlderUsb usb = test::Usb117();
  // The 40 offsets and 12 gains are read four words at a time, in 10 + 3 calls, which makes the
  // reference call 14.
  usb.FailCall(40 / 4 + 12 / 4 + 1);  // The reference, after the coefficients.
  EXPECT_EQ(dqUSBBoardCal(&usb, &delay_).CalibrateStep(0), dq::kErrMemoryAccess);
}

TEST_F(ChannelEngines, UpdatersStoreOnlyACompleteSetOfFloats) {
  sim::HobrinQ hobrin(1);
  sim::OlderUsb usb = test::Usb117();
  dqHobrinQCal hobrin_engine(&hobrin, &delay_);
  dqUSBBoardCal usb_engine(&usb, &delay_);
  const auto before = hobrin.Stored();
  // 1e39 exceeds the largest float, about 3.4e38. It stands first, so it spoils the set even for
  // the USB device, which needs just one value.
  const test::RegisteredFile<dqHobrinVRefUpdater> file("Reference Voltages\n1e39\n2\n1\n0.6\n0\n");
  EXPECT_FALSE(dqHobrinVRefUpdater(&hobrin_engine).Update());
  EXPECT_FALSE(dqUSBVRefUpdater(&usb_engine).Update());

  // Four numbers are too few for the HobrinQ, which takes five, and the ones that could be read
  // must not be stored either. The USB device takes the first one and drops its sign.
  file.Write("Reference Voltages\n-2.5\n2\n1\n0.6\n");
  EXPECT_FALSE(dqHobrinVRefUpdater(&hobrin_engine).Update());
  EXPECT_TRUE(hobrin.Stored() == before);
  EXPECT_FALSE(dqUSBVRefUpdater(file.path()).Update());  // It has no engine.
  EXPECT_TRUE(dqUSBVRefUpdater(&usb_engine).Update());
  EXPECT_THAT(usb.memory.Bytes(0x1FA0, 4), ElementsAre(0x00, 0x00, 0x20, 0x40));  // +2.5
}

}  // namespace
