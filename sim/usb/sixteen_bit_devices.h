#pragma once

#include <cstdint>
#include <string>

#include "device_interface/net_boards.h"
#include "device_interface/usb_boards.h"
#include "sim/usb/channel_device.h"

namespace sim {

// A device with 16-bit single-ended inputs on four ranges. For each channel and range it stores the
// raw readings at ground and at the range's positive reference.
//
// Source value s gives reference 4 - s, and s | 8 reference 4 + s.
template <class DeviceClass>
class SixteenBitDevice : public ChannelDevice<DeviceClass> {
 public:
  double Limit(Section section) const override;

 protected:
  using ChannelDevice<DeviceClass>::ChannelDevice;

  // Draws the flaws. The device leaves the factory with the coefficients of a flawless one.
  void Manufacture(int channels, int references);
  // The source, as the device itself switches it onto every input.
  double VoltsAt(int input) const override;
  double Corrected(int input, int range, double raw) const override;
  // How far a stored reading may be from the true one, in counts.
  virtual double ReadingUncertainty() const;
  StoredRecord RecordOf(int input, int range) const override;

 private:
  int PairAddress(int channel, int range) const;
};

// The source is on pin 17, and reaches only the inputs that are wired to it.
class HobrinQ : public SixteenBitDevice<dqHobrinBoard> {
 public:
  // An even seed gives inputs that all read 5 V on +/-5 V without clipping.
  explicit HobrinQ(std::uint32_t seed);

  // Firmware 0x101 without reference data. Its ground reads a few counts low.
  void Downgrade();

 private:
  double VoltsAt(int input) const override;
  double Disturbance(int range) const override;

  bool ground_reads_low_ = false;
};

class HobrinZunketA : public SixteenBitDevice<dqHobrinBoard> {
 public:
  explicit HobrinZunketA(std::uint32_t seed);
};

// Answers one query with one sample. While its scans would stall it answers none.
class LudremA : public SixteenBitDevice<voxNetBoard> {
 public:
  explicit LudremA(std::uint32_t seed);

  int Query(std::uint8_t command, std::uint8_t channel, std::uint8_t gain_code,
            std::uint16_t& value, int time_out) override;

  int queries = 0;
  // How long an answer takes on the virtual clock. One that comes after the query's time-out is
  // lost: the query returns when the time-out has run out.
  int answer_ms = 2;
  // Sees each query's channel and number, counted from 1. True loses the answer.
  std::function<bool(int channel, int query)> loses_answer;

 private:
  double ReadingUncertainty() const override;
};

}  // namespace sim
