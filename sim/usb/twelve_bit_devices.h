#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "device_interface/usb_boards.h"
#include "sim/usb/channel_device.h"

namespace sim {

// A device with a 12-bit converter. Inputs 0 to 7 are the single-ended ones, on +/-10 V; inputs 8
// to 11 are the differential channels, each with one gain error for its eight ranges.
//
// It stores 40 offsets and then 12 gains, whose meaning is the model's.
template <class DeviceClass>
class TwelveBitDevice : public ChannelDevice<DeviceClass> {
 protected:
  using ChannelDevice<DeviceClass>::ChannelDevice;

  // Draws the flaws of the inputs whose bits are set in `fitted`, and numbers the terminals.
  void Manufacture(int table_address, unsigned fitted);
  int InputOf(int channel) const override;
  double VoltsAt(int input) const override;
  virtual double CalVolts() const = 0;

  int OffsetAddress(int input, int range) const;
  int GainAddress(int input) const;
  // Gives every input the coefficients of a flawless one.
  void StoreDefaults(std::uint16_t offset, std::uint16_t single_ended_gain,
                     std::uint16_t differential_gain);
  // The offset of the range, and the input's gain.
  StoredRecord RecordOf(int input, int range) const override;

 private:
  int table_address_ = 0;
  std::uint16_t default_offset_ = 0;
  std::array<std::uint16_t, 2> default_gains_ = {};  // Single-ended, differential.
};

// Stores raw readings, at ground and at 2.5 V. Source value 1 puts that voltage on pin 16.
class HobrinK : public TwelveBitDevice<dqHobrinBoard> {
 public:
  HobrinK(const std::string& name, int type, std::uint32_t seed);

  // Its host is newer than NT 5, so that it needs warming up.
  void WhilePluggedIn(const std::function<void()>& work) override;
  double Limit(Section section) const override;

 private:
  double CalVolts() const override;
  double Corrected(int input, int range, double raw) const override;
};

// Corrects as raw x gain target / gain + signed offset. Its CAL terminal is always live.
class OlderUsb : public TwelveBitDevice<dqUSBBoard> {
 public:
  enum class Variant {
    kLabelled,  // Terminals CH0 to CH7, GND and CAL.
    kNumbered,
    kTagged,  // Numbered, and fitted with inputs 0, 2 and 6 and differential channel 2 only.
  };

  OlderUsb(const std::string& name, int type, Variant variant, std::uint32_t seed);

  double Limit(Section section) const override;

 private:
  double CalVolts() const override { return TrueReference(0); }
  double Corrected(int input, int range, double raw) const override;
};

}  // namespace sim
