#pragma once

#include "usb_net_auto/channel_cal/wiring_prompt.h"
#include "usb_net_auto/hobrin/hobrin_q_engine.h"

// HobrinK: a 12-bit input stage that the user wires three times, to ground and to a CAL output of
// 2.5 V. The coefficients are truncated readings; the stored references take no part.
//
// It switches the device library's error printing off, for good.
class dqHobrinKCal : public dqHobrinQCal {
 public:
  dqHobrinKCal(dqHobrinBoard* board, DQDelay* delay);
  ~dqHobrinKCal() override;

  int CalibrateStep(int step) override;
  float NominalVRef(unsigned index) const override;

 private:
  int RunStep(int index);
  void BuildStepList() override;
  int ChannelOfCoefficient(int index) const override;
  double OffsetAdjustment(int /*range*/) const override { return 0; }
  int CalSource(int range) const override;
  void SetOffsetTarget(int range) override;
  void SetGainTarget(int range) override;
  int PromptConnections() override;
  virtual int PromptOddToGround();
  virtual int PromptAllToCal();

  // Scans of growing length, whose results are not used.
  void WarmUp();
  int CalibrateDiffOffset(int range);
  int CalibrateDiffGain(int range);
  void ConvertSingleEnded();
  void ConvertDifferential();

  WiringPrompt ground_prompt_;
  WiringPrompt odd_to_ground_prompt_;
  WiringPrompt all_to_cal_prompt_;
};
