#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "usb_net_auto/vox/board_cal.h"

// What the Zunket engines share: four bipolar ranges with a correction for each channel, and
// references whose voltages the device keeps in its memory. A run whose references cannot be read,
// or that no sound device holds, fails at its first step, and measures and stores nothing.
class ZunketCal : public voxUSBBoardCal {
 public:
  void BuildRangeList() final;
  // Every channel of the first range, then of the next.
  void BuildStepList() final;
  // Fails every step without measuring where the references could not be read or were refused.
  int CalibrateStep(int step) override;

 protected:
  ZunketCal(UsbDevice device, DQDelay* delay);

  // Nothing when they cannot be read: the table is then left empty, and every step fails.
  std::optional<std::vector<float>> StoredVRefs();
  // Gives each range the references that lie within `reach` times its limits but well away from
  // zero, and then `ground`. `inner` is that distance as a part of the limits.
  int FillVRefTable(const std::vector<VRefEntry>& references, const VRefEntry& ground, double reach,
                    double inner);
  // Leaves the table empty, so that every step fails for `reason`. Returns 0 ranges.
  int RefuseReferences(int reason);

 private:
  int reference_failure_ = 0;
};

// Stores, for up to 16 channels, what the fitted line reads at ground and at the lowest reference,
// which lies below 0 V, and reads the record back. Stored references that lie 0.1 V or more from
// their nominal voltages fail the run before it measures, and an erased one fails every range as a
// reading: a range that stores has a reference below 0 V.
class voxZunketACal : public ZunketCal {
 public:
  voxZunketACal(UsbDevice device, DQDelay* delay);

  int StoreCorrection(int channel, int range, float slope, float offset) override;
  int ReadVRefs() override;
  std::int32_t VoltsToCounts(int range, float volts) const override;
  // The selector of the calibration output that gives the reference of about this voltage.
  virtual int VRefSelector(float volts) const;

 private:
  std::uint32_t CoefAddr = 0xB0;
};

// Stores, for up to 8 channels, the slope and the offset themselves, and reads them back.
class voxZunketBCal : public ZunketCal {
 public:
  voxZunketBCal(UsbDevice device, DQDelay* delay);

  static std::uint8_t GainIndex(int range);
  int StoreCorrection(int channel, int range, float slope, float offset) override;
  int ReadVRefs() override;
};

using voZunketACal = voxZunketACal;
using voZunketBCal = voxZunketBCal;
