#pragma once

#include <string>

#include "usb_net_auto/vox/board_cal.h"

// The Wilvet devices calibrate themselves: a step asks the device library for one input range or
// one output channel, and returns its error number. Only the calibration time is stored from here.
class voWilvetACal : public voUSBBoardCal {
 public:
  voWilvetACal(UsbDevice device, DQDelay* delay);

  int CalibrateStep(int step) override;
  int CalibrateAOStep(int step) override;
  int StoreCorrection(int /*channel*/, int /*range*/, float /*slope*/, float /*offset*/) override {
    return 0;
  }
  int PrepareAI() override;
  void PrepareAO() override;
  std::string RangeText(int range) const override;
  void BuildRangeList() override;
  void BuildStepList() override;
  int ReadVRefs() override { return static_cast<int>(Ranges.size()); }

 private:
  // The board's analog output, or null unless it is of the model's own class.
  virtual dqAO* Output() const;
};

// The same with a +/-20 V range.
class voxWilvetBCal final : public voWilvetACal {
 public:
  voxWilvetBCal(UsbDevice device, DQDelay* delay);

  void BuildRangeList() override;

 private:
  dqAO* Output() const override;
};

using voWilvetBCal = voxWilvetBCal;
