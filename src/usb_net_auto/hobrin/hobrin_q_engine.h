#pragma once

#include "usb_net_auto/channel_cal/wiring_prompt.h"
#include "usb_net_auto/hobrin/hobrin_engine.h"

// HobrinQ: eight single-ended 16-bit inputs on four ranges. At the first step the user chooses the
// channels and wires them to the CAL pin, which carries ground and the references in turn.
class dqHobrinQCal : public dqHobrinBoardCal {
 public:
  dqHobrinQCal(dqHobrinBoard* board, DQDelay* delay);

  // Neither rounded nor limited.
  double VoltsToCounts(int range, double volts) const;

 protected:
  dqHobrinQCal(dqHobrinBoard* board, DQDelay* delay, const Model& model);

  double OffsetAdjustment(int range) const override;
  void SetGainTarget(int range) override;
  int PromptConnections() override;
  int RunGainStep(int range) override;

  // Old firmware without reference data reads its ground low, and gets no three-point fit.
  bool reference_data_invalid_ = false;

 private:
  // Reads the gain off a line through ground, the range's reference and, where that is not clipped,
  // the reference at full scale.
  int FitGainFromVRefs(int range);

  WiringPrompt connections_prompt_;
};

// ZunketA: sixteen inputs, onto which the device itself switches references of both signs.
class dqZunketACal : public dqHobrinQCal {
 public:
  dqZunketACal(dqHobrinBoard* board, DQDelay* delay);

 private:
  double OffsetAdjustment(int /*range*/) const override { return 0; }
  // Nominal targets, where the HobrinQ's follow the stored references.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  void SetGainTarget(int range) override { ReferenceEngine::SetGainTarget(range); }
  int PromptConnections() override { return ui::kOk; }
  int CalibrateGain(int range) override;
};
