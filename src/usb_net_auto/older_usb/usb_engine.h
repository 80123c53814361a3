#pragma once

#include "device_interface/usb_boards.h"
#include "framework/delay.h"
#include "usb_net_auto/channel_cal/channel_engine.h"
#include "usb_net_auto/channel_cal/wiring_prompt.h"

// The older USB devices: a 12-bit input stage that the user wires three times, to ground and to a
// CAL terminal of about 2.5 V. It is ready for its steps once constructed, and none of them waits.
//
// A corrected count is raw x gain target / gain + offset, the offset being signed. The differential
// ranges of a channel share the slope measured on +/-20 V.
class dqUSBBoardCal : public ChannelEngine {
 public:
  dqUSBBoardCal(dqUSBBoard* board, DQDelay* delay);

  bool UpdateVRefs() override;
  int CalibrateStep(int step) override;
  // Only for the trace: whatever is written has been computed afresh.
  void ReadADCCoefficients() override;
  bool WriteADCCoefficients() override;
  int MeasureChannels(int first, int last, int range, double* means) override;

  virtual void EmptyHook() {}
  bool ChannelEnabled(int channel) const { return IsChannelEnabled(channel); }
  // True when the values hold in the device.
  bool StoreVRefs(int count, const float* values);

 protected:
  void BuildStepList() override;
  int ChannelOfCoefficient(int index) const override;
  // Each returns ui::kOk to go on.
  virtual int PromptOddToGround();
  virtual int PromptAllToCal();
  virtual int PromptGround();

  WiringPrompt ground_prompt_;
  WiringPrompt odd_to_ground_prompt_;
  WiringPrompt all_to_cal_prompt_;

 private:
  void AllocCoefficients();
  // Sets the gain targets from the stored CAL voltage, or from 2.5 V where that is implausible. A
  // voltage that cannot be read fails the first step.
  void ReadVRefs();
  int MeasureSEOffsets(int range);
  int MeasureSEGains(int range);
  int MeasureDIFFOffsets(int range);
  int MeasureDIFFGains(int range);
  // Both fail where the readings give no rising line that the coefficients can express.
  int ComputeSingleEnded();
  int ComputeDifferential(int range);
  // The index of a differential range's first offset, or 0.
  static int DiffOffsetBase(int range);
};
