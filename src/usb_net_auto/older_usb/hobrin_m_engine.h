#pragma once

#include "usb_net_auto/older_usb/usb_engine.h"

// HobrinM: an older USB device with numbered screw terminals.
//
// A variant, marked by a tag in its memory, uses only inputs 0, 2 and 6 and differential channel 2.
// The user is offered no choice of channels there. Where the tag cannot be read, the first step
// fails before it asks for any connection.
class dqHobrinMCal : public dqUSBBoardCal {
 public:
  dqHobrinMCal(dqUSBBoard* board, DQDelay* delay);

  int CalibrateStep(int step) override;

 private:
  bool IsCoefficientWritten(int index) const override;
  int PromptOddToGround() override;
  int PromptAllToCal() override;
  int PromptGround() override;

  bool tagged_ = false;
};
