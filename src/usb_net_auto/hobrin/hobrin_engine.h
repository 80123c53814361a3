#pragma once

#include "device_interface/usb_boards.h"
#include "usb_net_auto/channel_cal/reference_engine.h"

// Base of the engines of the Hobrin devices, which measure a channel with one background scan.
//
// A scan that stops early, with or without an error, still counts once it has 1000 samples. One
// that keeps running is given up after 40 polls for each millisecond that it should have taken.
class dqHobrinBoardCal : public ReferenceEngine {
 public:
  bool UpdateVRefs() override;
  int MeasureChannels(int first, int last, int range, double* means) override;

 protected:
  static constexpr int kCalTimeAddress = 0x1F4;

  dqHobrinBoardCal(dqHobrinBoard* board, DQDelay* delay, const Model& model);

 private:
  struct ScanEnd {
    int error = dq::kNoError;
    int count = 0;
    bool timed_out = false;
  };

  ScanEnd Scan(int channel, int range);
};
