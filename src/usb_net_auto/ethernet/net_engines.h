#pragma once

#include <cstdint>

#include "device_interface/net_boards.h"
#include "usb_net_auto/channel_cal/reference_engine.h"

// Base of the engines of the Ethernet devices, which ask for one sample at a time.
//
// The network loses packets, so a query, a coefficient transfer and the read of a reference each
// get a second attempt. An offset and its gain move together, as one 32-bit word.
class voxNetBoardCal : public ReferenceEngine {
 public:
  bool UpdateVRefs() override;
  void ReadADCCoefficients() override;
  bool WriteADCCoefficients() override;
  int MeasureChannels(int first, int last, int range, double* means) override;

  // Truncated, and at most the highest code.
  int VoltsToCounts(int range, float volts) const;

 protected:
  voxNetBoardCal(voxNetBoard* board, DQDelay* delay, const Model& model);

  DeviceMemory TableMemory() const override { return memory_.Retrying(); }
  // How a query names a range.
  virtual std::uint8_t GainCode(int range) const;

 private:
  // Fills the buffer, up to the first sample that is lost twice. Returns the device library's error
  // number of that second loss, else 0.
  int QuerySamples(int channel, int range);

  voxNetBoard& net_board_;
};

// LudremA: sixteen inputs, onto which the device itself switches references of both signs.
class voxLudremACal : public voxNetBoardCal {
 public:
  voxLudremACal(voxNetBoard* board, DQDelay* delay);

 private:
  int CalibrateGain(int range) override;
};
