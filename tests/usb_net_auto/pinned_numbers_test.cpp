// Numbers that a calibrated device does not show: time-outs, bands and averaging, each watched
// from outside the engine, on the device's side of the wire or on the virtual clock.

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>

#include "framework/system_version.h"
#include "platform/system/clock.h"
#include "platform/system/version.h"
#include "platform/tov_node/log_capture.h"
#include "sim/usb/sixteen_bit_devices.h"
#include "sim/usb/twelve_bit_devices.h"
#include "sim/usb/vox_zunket.h"
#include "usb_net_auto/ethernet/net_engines.h"
#include "usb_net_auto/hobrin/hobrin_k_engine.h"
#include "usb_net_auto/older_usb/usb_engine.h"
#include "usb_net_auto/vox/zunket_cal.h"

namespace {

constexpr int kRange10Volts = 1;

class PinnedNumbers : public testing::Test {
 protected:
  double Seconds() { return std::chrono::duration<double>(clock_.Elapsed()).count(); }

  sys::VirtualClock clock_;
  sys::Installed<sys::Clock> installed_{clock_};
  DQDelay delay_;
};

// A query is given two seconds: an answer that takes longer is lost, and its query is made once
// more before the channel is given up.
TEST_F(PinnedNumbers, AnEthernetQueryWaitsTwoSecondsForItsAnswer) {
  const struct {
    int answer_ms;
    int result;
    int queries;
    double seconds;
  } cases[] = {
      {2, 0, 100, 100 * 0.002},
      {1990, 0, 100, 100 * 1.99},
      {2000, 0, 100, 100 * 2.0},
      // Both attempts at the first sample time out, and the channel is given up as the device
      // failed.
      {2010, dq::kErrNotResponding, 2, 2 * 2.0},
      {60000, dq::kErrNotResponding, 2, 2 * 2.0},
  };
  for (const auto& [answer_ms, result, queries, seconds] : cases) {
    SCOPED_TRACE(testing::Message() << "answer after " << answer_ms << " ms");
    sim::LudremA device(1);
    device.answer_ms = answer_ms;
    voxLudremACal engine(&device, &delay_);
    double mean = 0;
    const double start = Seconds();
    EXPECT_EQ(engine.MeasureChannels(0, 0, kRange10Volts, &mean), result);
    EXPECT_EQ(device.queries, queries);
    EXPECT_NEAR(Seconds() - start, seconds, 1e-6);
    if (result == 0) {
      EXPECT_NEAR(mean, 32768, 200);  // Ground, with its offset error.
    }
  }
}

TEST_F(PinnedNumbers, ALateEthernetDeviceFailsItsCalibrationAndKeepsItsMemory) {
  sim::LudremA device(1);
  device.answer_ms = 2500;
  const auto before = device.Stored();
  voxLudremACal engine(&device, &delay_);
  engine.Prepare();
  EXPECT_EQ(engine.CalibrateStep(0), dq::kErrNotResponding);
  EXPECT_TRUE(device.Stored() == before);
}

// The stored CAL voltage of an older USB device is believed between 2.4 and 2.6 V only.
TEST_F(PinnedNumbers, AnOlderUsbCalVoltageOutsideItsBandIsTakenAs2Point5Volts) {
  // The volts used, which set the targets of 512 and 256 counts above mid-scale at 2.5 V.
  const std::pair<float, double> cases[] = {
      {2.45F, 2.45},  {2.4000001F, 2.4}, {2.5999999F, 2.6}, {2.39F, 2.5},         {2.61F, 2.5},
      {2.3999F, 2.5}, {2.6001F, 2.5},    {0.0F, 2.5},       {std::nanf(""), 2.5},
  };
  constexpr int kCalVoltsAddress = 0x1FA0;
  const auto target = [](const std::string& log, const char* label) {
    const std::size_t at = log.find(label);
    return at == std::string::npos ? 0 : std::stod(log.substr(at + std::strlen(label)));
  };
  for (const auto& [stored, volts] : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << stored << " V");
    sim::OlderUsb device("USB-117", 117, sim::OlderUsb::Variant::kLabelled, 1);
    device.memory.PutFloat(kCalVoltsAddress, stored);
    std::ostringstream log;
    const tov_node::LogCapture capture(log);
    const dqUSBBoardCal engine(&device, &delay_);
    EXPECT_NEAR(target(log.str(), "SE Gain Target: "), 2048 + 512 * volts / 2.5, 1e-3);
    EXPECT_NEAR(target(log.str(), "DIFF Gain Target: "), 2048 + 256 * volts / 2.5, 1e-3);
  }
}

TEST_F(PinnedNumbers, AnOlderUsbReadingIsTheMeanOf1024Conversions) {
  sim::OlderUsb device("USB-117", 117, sim::OlderUsb::Variant::kLabelled, 1);
  dqUSBBoardCal engine(&device, &delay_);
  engine.SetChannelMask(0xFF);
  double means[4];
  const int before = device.conversions();
  EXPECT_EQ(engine.MeasureChannels(0, 3, dq::kBip10Volts, means), 0);
  EXPECT_EQ(device.scans(), 4);
  EXPECT_EQ(device.conversions() - before, 4 * 1024);
}

// Before its first step a HobrinK is warmed up by scans that grow by 512 samples, 25 at most,
// and then by full scans until one succeeds, 20 at most.
TEST_F(PinnedNumbers, AHobrinKThatNeverScansInFullIsGivenUpAfter45WarmingScans) {
  const struct {
    std::optional<int> ends_after;
    int scans;
  } cases[] = {{std::nullopt, 19 + 1},
               {10000, 19 + 1},
               {9728, 19 + 20},
               {9727, 18 + 7 + 20},
               {100, 25 + 20}};
  sys::SystemVersion windows_vista(sys::Version{.platform_id = sys::Version::kNt, .major = 6});
  const sys::Installed<sys::SystemVersion> in_force(windows_vista);
  for (const auto& [ends_after, scans] : cases) {
    SCOPED_TRACE(testing::Message() << "scans end after " << ends_after.value_or(-1));
    ForgetOSVersion();
    sim::HobrinK device("HobrinK-248", 248, 1);
    device.scan_faults.ends_after = ends_after;
    const dqHobrinKCal engine(&device, &delay_);
    EXPECT_EQ(device.scans(), scans);
  }
  ForgetOSVersion();
}

// A vox scan is polled four times over the time that it should take, but never more often than
// every 5 ms. One that is still running after 25 polls and one more is started again, once.
TEST_F(PinnedNumbers, AVoxScanIsPolledFourTimesOverItsLengthButNoMoreOftenThanEvery5Ms) {
  struct Engine : voxZunketBCal {
    using voxZunketBCal::voxZunketBCal;
    void ScanOf(int samples, int rate) { Samples = samples, Rate = rate; }
  };
  const struct {
    int samples;
    int rate;
    double poll_ms;
  } cases[] = {{8192, 250000, 8}, {8000, 200000, 10}, {100, 250000, 5}, {4000, 250000, 5}};
  for (const auto& [samples, rate, poll_ms] : cases) {
    SCOPED_TRACE(testing::Message() << samples << " samples at " << rate);
    sim::VoxZunketB<voxUSBBoard> board(153, 1);
    Engine engine(&board, nullptr);
    engine.PrepareAI();
    engine.ScanOf(samples, rate);
    board.Inject(sim::Fault::kStuckBusy);
    double mean = 0;
    double deviation = 0;
    double jump = 0;
    const double start = Seconds();
    engine.GetRawData(0, dq::kBip10Volts, mean, deviation, jump);
    constexpr double kStopsMs = 1.57;
    EXPECT_NEAR((Seconds() - start) * 1000, 2 * 26 * poll_ms + kStopsMs, 1e-3);
  }
}

}  // namespace
