/*
 * Drives a calibration run from the dialog: Calibrate obtains an updated engine, CalibrateChannels
 * turns each channel and range into a step, and CalibrateChannel shows, runs and logs one. The
 * codes gather in the engine, and the store is handed to Conclude after the steps.
 */
#include "pci_auto/glumar_g/glumar_g_page.h"

#include "device_interface/converters.h"
#include "platform/system/text.h"

bool dqCalADPropPageGlumarG::OnInitDialog() {
  const bool result = dqPCIADCalPropertyPage::OnInitDialog();
  SetUpProgress(200, 25);
  return result;
}

void dqCalADPropPageGlumarG::Calibrate() {
  aborted_ = false;
  const auto engine =
      CreateUpdatedEngine({&dqPCIBoardCal::ApplyADCUpdate, &dqPCIBoardCal::ApplyVRefUpdate});
  const dqBoard& board = *Node->Board();
  if (engine == nullptr || board.AINumChans() == 0) {
    // The null test comes first, and a board without inputs has no steps to run.
    ConcludeNothingToRun();
  } else {
    CalibrateChannels(*engine, board.AINumChans());
  }
  Finish();
  // However the run ended, the trims no longer hold what the device library loaded into them.
  if (board.AI() != nullptr) board.AI()->CalDataValid = 0;
}

void dqCalADPropPageGlumarG::CalibrateChannels(dqPCIBoardCal& engine, unsigned channels) {
  const unsigned ranges = engine.lastRange - engine.firstRange + 1;
  ShowCancel();
  RunSteps(channels * ranges, [&](unsigned step) {
    // Ranges vary fastest: with two ranges from 0, step 5 is channel 2, range 1.
    return CalibrateChannel(engine, step / ranges, engine.firstRange + step % ranges);
  });
  Conclude([&] { return StoreResult(engine.StoreADCCoefficients()); });
}

std::int32_t dqCalADPropPageGlumarG::CalibrateChannel(dqPCIBoardCal& engine, unsigned channel,
                                                      unsigned range) {
  const char* const name = engine.ADRangeName(range);
  ShowStep(sys::Format("Calibrating AD Channel %d Range %s", static_cast<int>(channel), name));
  GetProgressCtrl().StepIt();
  // The lambda limits the wait cursor to the calibration itself, so it is gone before the pause.
  const std::int32_t result = [&] {
    const ui::WaitCursor hourglass;
    return engine.DoADChannelCal(channel, range);
  }();
  if (result == kCalOk) PauseAfterStep();
  LogChannelOutcome(name, channel, result == kCalOk ? "SUCCESS" : "FAIL");
  return result;
}
