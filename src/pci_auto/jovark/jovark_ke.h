#pragma once

#include <cstdint>
#include <memory>

#include "pci_auto/jovark/jovark_cal.h"

// The JovarkKe has coarse and fine offset and gain trims for each input range. A run starts from
// the stored codes.
//
// Range index 0 is calibrated only as a unipolar range, and index 4 only as a bipolar one. Bipolar,
// index 0 is the same as index 1: +/-5 V, whatever its name.
//
// It converts at 100 kHz unless the run gives it another `rate`.
class dqCalJovarkKe : public JovarkBoardCal {
 public:
  dqCalJovarkKe(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  std::int32_t DoADCal(unsigned range) override;
  std::int32_t DoDACCal(unsigned channel, unsigned range) override;
  // Averages 2000 conversions, whatever the argument.
  double ReadADC(unsigned samples) override;
  // Both read the stored codes again.
  void LoadADCTrims(unsigned range) override;
  void LoadDACTrims(unsigned range) override;
  void WriteADControl() override;
  const char* ADRangeName(unsigned range) const override;

  // `record` must be below 8.
  virtual std::uint8_t GetDACCoarseGain(unsigned record) { return dacCoeff[record].coarse_gain; }
  virtual std::uint8_t GetDACCoarseOffset(unsigned record) {
    return dacCoeff[record].coarse_offset;
  }
  virtual std::uint8_t GetDACFineGain(unsigned record) { return dacCoeff[record].fine_gain; }
  virtual std::uint8_t GetDACFineOffset(unsigned record) { return dacCoeff[record].fine_offset; }

 protected:
  static constexpr std::uint32_t kOutputSettle = 10 * kMs;

  virtual std::int32_t CalDACCoarseGain();
  virtual std::int32_t CalDACFineGain();
  virtual std::int32_t CalBipDACCoarseOffset();
  virtual std::int32_t CalBipDACFineOffset();
  virtual std::int32_t CalUniDACCoarseOffset();
  virtual std::int32_t CalUniDACFineOffset();

  // Runs the four searches of an output, measuring its gain on `input_range`.
  std::int32_t CalibrateOutput(unsigned channel, unsigned range, unsigned input_range);

 private:
  struct InputSearch;

  static constexpr unsigned kLastInputRange = 4;
  static constexpr TrimChannelSet kInputChannels = {
      .coarse_gain = 0, .coarse_offset = 4, .fine_gain = 1, .fine_offset = 5};

  void ArmAcquisition(const Acquisition& acquisition) override;
  std::uint16_t ReadADCWord(std::uint32_t address) override;

  std::int32_t CalibrateBipolar(unsigned range);
  std::int32_t CalibrateUnipolar(unsigned range);

  std::int32_t CalBipADCoarseOffset(int pass);
  std::int32_t CalBipADFineOffset(int pass);
  std::int32_t CalBipADCoarseGain(int pass);
  std::int32_t CalBipADFineGain(int pass);
  std::int32_t CalUniADCoarseOffset(int pass);
  std::int32_t CalUniADFineOffset(int pass);
  std::int32_t CalUniADCoarseGain(int pass);
  std::int32_t CalUniADFineGain(int pass);

  // Of the selected range and polarity.
  unsigned GainCode() const { return unipolar || adRange == 0 ? adRange : adRange - 1; }
  unsigned Entry() const { return unipolar ? 4 | GainCode() : GainCode(); }
  int Gain() const { return 1 << (GainCode() & 3); }
  double Counts(float volts) const;
  // Brings the reading of a source to its target, by bisection and then by steps.
  std::int32_t TrimToLevel(const InputSearch& search, std::uint32_t source);
  // Brings the difference between the range's reference and the low one to its target, by steps.
  std::int32_t TrimToSpread(const InputSearch& search, std::uint32_t low_settle);
  void PrepareSearch(const InputSearch& search, std::uint32_t source);
  double ReadWithInputTrim(const InputSearch& search, std::uint8_t code);
  std::int32_t EndSearch(const InputSearch& search, std::uint8_t code);

  std::int32_t StepOutputGain(TrimKind trim, double tolerance);
  std::int32_t StepBipolarOffset(TrimKind trim, TrimSet centred, SteppingRule rule,
                                 const char* final_label);
  // The +/-10 V output moves the converter twice as far for each of its codes.
  int CountsPerCode() const { return dacRangeBits == 1 ? 2 : 1; }

  std::unique_ptr<dqPCIDAC8800XY> adcTrims;
};
