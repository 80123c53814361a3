#pragma once

#include <cstdint>
#include <memory>

#include "pci_auto/devices/trim_pots.h"
#include "pci_auto/jovark/jovark_cal.h"

// The JovarkA trims its input with two digital pots, gain and offset, and stores a word of their
// codes for each range and polarity. Every run starts from mid-scale codes.
class dqCalJovarkA : public JovarkBoardCal {
 public:
  dqCalJovarkA(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  // Calibrates a range in both polarities.
  std::int32_t DoADCal(unsigned range) override;
  std::int32_t DoDACCal(unsigned channel, unsigned range) override;
  // Averages sampleCount conversions at 100 kHz, whatever the argument and `rate`.
  double ReadADC(unsigned samples) override;
  void LoadADCTrims(unsigned range) override;
  // Its file covers both outputs.
  bool ApplyDACUpdate() override;
  int StoreADCCoefficients() override;
  int StoreDACCoefficients() override;
  int StoreReferenceVoltages(unsigned count, const float* values) override;
  void WriteADControl() override;
  void ReadADCCoefficients() override;
  void ReadDACCoefficients() override;
  virtual unsigned DACRangeToADRange(unsigned range) const { return MatchingInputRange(range); }

  // The counts by which the zero point must move for 0 V to read half a count, from the line
  // through the sources calCode and lowCalSource.
  double GetDelta();

 private:
  enum Pot : std::uint8_t { kGainPot, kOffsetPot };
  struct OutputSearch;

  // Ground; a reference of a range above the low reference and within the range's full scale; or
  // the low reference, above 0 V and below the reference of the range, within every unipolar range.
  bool IsPlausibleReference(unsigned index, float volts) const override;
  // The volts at the top of an input range, in either polarity.
  static double FullScale(unsigned range);

  static constexpr unsigned kInputRanges = 4;
  static constexpr std::uint16_t kPotDataPattern = kTrimDataPattern | kInputChipSelect;

  std::int32_t CalibrateBipolar(unsigned range);
  std::int32_t CalibrateUnipolar(unsigned range);

  std::int32_t CalBipolarADOffset(int attempt);
  std::int32_t CalBipolarADGain(int attempt);
  std::int32_t CalUnipolarADOffset();
  // These two return 1 when they do not settle.
  std::int32_t CalUnipolarADGain();
  std::int32_t CalUniADCfineOffset();
  void TrimUnipolarADGain();

  std::int32_t CalDACCourseGain();
  std::int32_t CalDACFineGain();
  std::int32_t CalBipolarDACCourseOffset();
  std::int32_t CalUnipolarDACCourseOffset();
  std::int32_t CalBipolarDACFineOffset();
  std::int32_t CalUnipolarDACFineOffset();

  int Gain() const { return 1 << (ADRange() & 3); }
  // The code in the word of the selected range and polarity.
  std::uint8_t PotCode(Pot pot) const;
  void KeepPotCode(Pot pot, std::uint8_t code);
  void SetPotsFor(std::uint32_t source) { HoldSource(*adcTrimPots, source, kPotDataPattern); }
  double ReadWithPot(Pot pot, std::uint8_t code, std::uint32_t settle);
  // The reading of the range's reference less that of `low_source`, at a code of the gain pot.
  double MeasureRise(std::uint8_t code, std::uint32_t low_source, std::uint32_t high_settle,
                     std::uint32_t low_settle);
  // Steps a pot, and falls back on the code before the last if the walk gave up on a worse one.
  FoundCode RefinePot(Pot pot, const SteppingRule& rule, std::uint8_t start, double target,
                      const TrimMeasure& measure);
  // Logs how the gain pot acts. Returns the volts between the two references, times the gain.
  double SurveyUnipolarGain();
  TrimBracket BisectUnipolarGain(double span);
  // The code at which a slope meets its target, from the slopes at two codes.
  std::uint8_t EstimateGainCode(const TrimMeasure& slope, double target);

  void MeasureOffsetSensitivity(std::uint8_t gain_code);

  // An output's codes for each count of the input, at a code of a gain trim.
  double MeasureSlope(TrimKind trim, std::uint8_t code);
  std::int32_t StepOutput(const OutputSearch& search);

  std::unique_ptr<dqPCIAD8402PLX> adcTrimPots;
  double offsetSensitivity = 0;  // Codes of the offset pot for each count.
};
