#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "manual/pcmcia/socket.h"
#include "manual/pcmcia/tov_string.h"
#include "manual/pcmcia/tuple.h"

// The correction factors of one input range of a PCMCIA card, and the readings behind them.
//
// They describe the error as a staircase: the rounded offset at mid-scale, one count more or less
// after `offset factor` codes, and again every `gain factor` codes. A record on the card has no
// room for the slope flag, which tells "more" from "less".
class CalFac {
 public:
  CalFac() : CalFac("") {}
  explicit CalFac(tovString name) : name_(std::move(name)) {}
  virtual ~CalFac() = default;

  // 255 is none.
  std::uint8_t GetRangeId() const { return range_id_; }
  // The range whose reference points gave this set its gain, where that is another range: 255 where
  // the set's own points did.
  std::uint8_t GainFrom() const { return gain_from_; }
  std::int8_t GetRoundedOffset() const { return rounded_offset_; }
  std::uint8_t GetOffsetFactorLow() const { return offset_factor_ & 0xFF; }
  std::uint8_t GetOffsetFactorHigh() const { return offset_factor_ >> 8 & 0xFF; }
  std::uint8_t GetGainFactorLow() const { return gain_factor_ & 0xFF; }
  std::uint8_t GetGainFactorHigh() const { return gain_factor_ >> 8 & 0xFF; }
  std::uint8_t GetSlopeFlag() const { return slope_flag_; }

  // In counts, at 50 %, 80 % and 20 % of the code span.
  double& MidReading() { return mid_; }
  double MidReading() const { return mid_; }
  double& UpperReading() { return upper_; }
  double UpperReading() const { return upper_; }
  double& LowReading() { return low_; }

  // From the mid and the upper reading. A card has 12 bits unless a flag says otherwise.
  virtual void ComputeFactors(unsigned select_code, bool sixteen_bit, bool thirteen_bit);

  // Only a set that has been measured goes into a tuple.
  bool enabled() const { return enabled_; }
  // Whether a record can hold the set: the offset fits its byte, and the gain factor is not 0.
  bool Usable() const { return offset_fits_ && gain_factor_ != 0; }
  const tovString& name() const { return name_; }

  // One conversion, and the mean of many, straight from the card's ports. Nothing when the
  // converter does not answer, or when the socket does not know the ports. Without a socket they
  // are taken to be at 0x300.
  static std::optional<double> ReadADC(bool sixteen_bit, const Socket* socket);
  static std::optional<double> MeasurePoint(unsigned channel_bits, unsigned select_code,
                                            const Socket& socket, bool sixteen_bit);

 protected:
  // What a flawless converter reads, and the largest factor.
  struct Targets {
    double mid;
    double upper;
    std::uint32_t highest_factor;
  };
  static constexpr Targets k12Bits = {2048.0, 3276.8, 0x0FFF};
  static constexpr Targets k13Bits = {4096.0, 6553.6, 0x1FFF};
  static constexpr Targets k16Bits = {32768.0, 52428.8, 0xFFFF};

  // From the relative gain error and the mid reading.
  void SetFactors(double gain_error, const Targets& targets);
  // Selects a range and a channel or reference point. Returns false when the ports are not known.
  static bool WriteControlWord(const Socket& socket, unsigned word);

  std::uint32_t gain_factor_ = 0;
  std::uint32_t offset_factor_ = 0;
  std::uint8_t slope_flag_ = 0;
  std::int8_t rounded_offset_ = 0;
  std::uint8_t range_id_ = kNoRange;
  std::uint8_t gain_from_ = kNoRange;
  bool enabled_ = false;
  double mid_ = 0;
  double upper_ = 0;
  double low_ = 0;

  static constexpr std::uint8_t kNoRange = 255;

 private:
  bool offset_fits_ = true;
  tovString name_;
};

// A range's stored record, and the mid and upper readings that a card with these factors gives.
// Not Usable, and without readings, if the tuple has no such record or its gain factor is 0.
class CalRead : public CalFac {
 public:
  CalRead(std::uint8_t range_id, const Tuple& range_tuple, tovString name, bool sixteen_bit);
};

// The enabled set of a 16-bit range, from readings of three voltages that the user has applied.
class dqFieldCal16 final : public CalFac {
 public:
  dqFieldCal16(unsigned range_code, double mid, double low, double high);

  // Takes a range code in place of the select code, and ignores the flags.
  void ComputeFactors(unsigned range_code, bool sixteen_bit, bool thirteen_bit) override;
};
