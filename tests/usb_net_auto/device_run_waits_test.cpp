// The pauses of the dialogs in which a device calibrates itself, on the virtual clock.

#include <gmock/gmock.h>

#include "framework/delay.h"
#include "platform/system/clock.h"
#include "sim/self_cal/models.h"
#include "sim/technician/device_run.h"
#include "tests/support/runs.h"
#include "usb_net_auto/methods.h"
#include "usb_net_auto/vox/wilvet_cal.h"

namespace {

using enum sim::Section;

double Seconds(sim::SelfCalBoard& board, const host::LibraryCall& call) {
  return host::RunSession(board, call, sim::StartDeviceRun).board_seconds;
}

// Unattended, the run starts half a second after the dialog opens, and pauses 100 ms before its
// first call. A refused start ends it there.
TEST(DeviceRunWaits, ATemperatureRunStartsAfterHalfASecondAndPausesBeforeItsFirstCall) {
  const auto board = sim::MakeHobrinU(1);
  board->refusals["242=0"] = 5;
  constexpr double kCallSeconds = 0.01;
  EXPECT_NEAR(Seconds(*board, host::Call<dqHobrinDasCalMethod>(kTemperature)),
              0.5 + 0.1 + kCallSeconds, 1e-4);
}

// The device's own reasons do not name the step, so the step's text is left for half a second
// before the reason replaces it.
TEST(DeviceRunWaits, AZunketCShowsTheDevicesReasonHalfASecondAfterItsStep) {
  const auto seconds = [](int error) {
    const auto board = sim::MakeZunketC(0x112, 1);
    board->refusals["267=4"] = error;
    return Seconds(*board, host::Call<voUsbCalMethod>(kInput));
  };
  const double named_at_once = seconds(1008);
  EXPECT_NEAR(seconds(1013), named_at_once, 1e-6);
  EXPECT_NEAR(seconds(1009), named_at_once + 0.5, 1e-6);
  EXPECT_NEAR(seconds(1012), named_at_once + 0.5, 1e-6);
  const auto refused_at_once = sim::MakeZunketC(0x112, 1);
  refused_at_once->refusals["267=1"] = 1008;
  constexpr double kCallSeconds = 0.01;
  EXPECT_NEAR(Seconds(*refused_at_once, host::Call<voUsbCalMethod>(kInput)), 0.1 + kCallSeconds,
              1e-4);
}

// After the device has calibrated every range at once, it is given a quarter of a second before
// its references are read.
TEST(DeviceRunWaits, AWilvetIsGivenAQuarterSecondAfterItsOwnCalibration) {
  sys::VirtualClock clock;
  const sys::Installed<sys::Clock> virtual_time{clock};
  const auto seconds = [&](const std::function<void()>& work) {
    const auto start = clock.Elapsed();
    work();
    return std::chrono::duration<double>(clock.Elapsed() - start).count();
  };
  const auto by_itself = sim::MakeWilvetA(253, 1);
  const double calibration =
      seconds([&] { dynamic_cast<voUSBBoard&>(*by_itself).AI()->Calibrate(dq::kEveryRange); });
  const auto by_the_engine = sim::MakeWilvetA(253, 1);
  DQDelay delay;
  voWilvetACal engine(&dynamic_cast<voUSBBoard&>(*by_the_engine), &delay);
  EXPECT_NEAR(seconds([&] { engine.PrepareAI(); }), calibration + 0.25, 1e-3);
}

}  // namespace
