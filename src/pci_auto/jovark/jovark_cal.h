#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "pci_auto/paced/paced_board_cal.h"

// What the Jovark engines share: the multiplexer, and outputs with four trims and a stored record
// for each range.
//
// Source 0 is ground, 1 to 5 are the references of the same numbers, and 6 and 7 are the outputs.
class JovarkBoardCal : public PacedBoardCal {
 public:
  // Writes the engine's records of a range to the trims of both outputs.
  void LoadDACTrims(unsigned range) override;
  void WriteDACControl() override { WriteOutputRanges(dacRangeBits); }

 protected:
  static constexpr unsigned kOutputRanges = 4;
  static constexpr std::uint32_t kGroundSource = 0;
  static constexpr std::uint32_t kLowReferenceSource = 5;
  static constexpr std::uint16_t kSourceEnable = 0x40;
  static constexpr std::uint16_t kInputChipSelect = kSourceEnable | 0x02;
  static constexpr std::uint16_t kTrimDataPattern = kSourceEnable | daq::kSerialClock;
  static constexpr std::uint16_t kMemorySize = 0xFF7C;
  static constexpr double kMidScale = 32768;

  // The two output codes between which a gain is measured.
  struct OutputPoints {
    double span() const { return high - low; }

    std::uint16_t low;
    std::uint16_t high;
  };
  static constexpr OutputPoints kBipolarPoints = {0x4014, 0xBFEC};
  static constexpr OutputPoints kUnipolarPoints = {0x100A, 0xF00A};

  // A coarse offset search keeps the gain that was just found, and centres the other trims.
  static constexpr TrimSet kAllButCoarseGain = {
      .coarse_offset = true, .fine_gain = true, .fine_offset = true};

  JovarkBoardCal(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay,
                 std::uint32_t adc_address, std::uint32_t adc_count, std::uint32_t adc_stride);

  // The input.

  static std::uint32_t ADControlWord(bool unipolar_range, unsigned gain_code);
  void SelectSource(std::uint32_t source, std::uint32_t wait = kSourceWait);
  // Selects a range in one polarity, and the reference that belongs to it.
  void SelectInputRange(unsigned range, bool unipolar_range);
  // The nearest whole count, halves upward.
  double NearestCount(double counts) { return Whole((counts * 10 + 5) / 10); }

  // The outputs.

  static bool IsUnipolarOutput(unsigned range) { return range >= 2; }
  // The input range whose full scale is that of an output range.
  static unsigned MatchingInputRange(unsigned output_range) { return ~output_range & 1; }
  void WriteOutputRanges(unsigned bits);
  // Selects an output, its range, and the input range that measures it.
  void SelectOutput(unsigned channel, unsigned range, unsigned input_range);
  TrimCodes& OutputRecord() { return dacCoeff[RecordIndex(dacChannel, dacRangeBits)]; }
  void WriteOutputTrim(TrimKind trim, std::uint8_t code);
  // Sets the converter and the output's trims up, runs `search` and keeps the code that it found.
  // An offset is measured at 0 V on the +/-1.25 V range, a gain on the range that is selected.
  FoundCode TrimOutput(TrimKind trim, TrimSet centred, const std::function<FoundCode()>& search);
  double ReadWithTrim(TrimKind trim, std::uint8_t code, std::uint32_t settle = 0);
  // ReadWithTrim as the logged step of an offset search.
  TrimMeasure OffsetMeasure(TrimKind trim, std::uint32_t settle = 0);
  // Measures the low point first.
  double MeasureSpread(OutputPoints points, std::uint32_t settle = 0);
  // Where the line through two codes of the coarse offset trim enters that search's window.
  double EstimateOffsetCode(std::uint8_t low_code, std::uint8_t high_code);

  std::unique_ptr<dqPCIDAC8800XY> dacTrims;
  std::uint32_t lowCalSource = kLowReferenceSource;  // The lower point of a measured line.

 private:
  unsigned RecordIndex(unsigned output, unsigned range) const {
    return output * (dacCoeffCount / kOutputs) + range;
  }
};
