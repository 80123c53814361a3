#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pci_auto/paced/paced_board_cal.h"

struct VemrinCalStep {
  // What ADRange returns while the step is selected, and the number of the step's reference.
  std::uint32_t calIndex;
  int rangeCode;            // Of the device library.
  std::uint16_t config;     // For the A/D control register.
  std::uint16_t calSource;  // What the multiplexer is to select.
};

// Base of the Vemrin engines. A table of steps takes the place of the A/D ranges.
//
// A model's constructor fills the table and creates the trim DACs. Every run starts from mid-scale
// codes, so its store writes 128 for whatever it did not calibrate.
class dqCalVemrinXX : public PacedBoardCal {
 public:
  using CalStep = VemrinCalStep;

  // Averages sampleCount conversions, whatever the argument.
  double ReadADC(unsigned samples) override;
  void WriteDAC(std::uint16_t code) override;
  // Does nothing from board revision 2 on.
  void LoadADCTrims(unsigned index) override;
  // A file holds the codes of output 0. Those of output 1 stay as they are stored.
  bool ApplyDACUpdate() override;
  int StoreDACCoefficients() override;
  void WriteADControl() override;
  void WriteDACControl() override;
  // Selects a step by its position. One beyond the table changes nothing.
  std::uint8_t SetADRange(std::uint8_t index) override;
  const char* ADRangeName(unsigned index) const override;

  virtual void CreateADCTrimDevice();
  virtual void CreateDACTrimDevice();
  // The reading that a voltage should give in the selected step.
  virtual double ADTarget(float volts);
  virtual std::int32_t CalDACCoarseGain();
  virtual int DACConfigBits() const { return dacConfigBits; }
  virtual void SetDACConfigBits(int bits) { dacConfigBits = bits; }

  float FullScaleVolts(std::uint32_t cal_index) const;

 protected:
  static constexpr std::uint16_t kSourceEnable = 0x200;
  static constexpr std::uint16_t kTrimDataPattern = kSourceEnable | daq::kSerialClock;
  static constexpr unsigned kBipolarOutput = 1;   // +/-10 V.
  static constexpr unsigned kUnipolarOutput = 3;  // 0 to 10 V.

  dqCalVemrinXX(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  // The searches of the boards that have four trims for each input range.
  std::int32_t CalBipADCoarseOffset();
  std::int32_t CalBipADFineOffset();
  std::int32_t CalBipADCoarseGain();
  std::int32_t CalBipADFineGain();
  std::int32_t CalBipolarDACCoarseOffset();

  double ReadSamples(std::uint32_t count, std::uint32_t start_bits);
  double ADMidScale() const { return 1 << (adcBits - 1); }
  std::uint16_t NearestBipolarCount(float volts, double mid_scale);
  // What puts 0 V on the output in its present range.
  std::uint16_t DACZeroCode() const;
  // The codes of an output in the present range.
  TrimCodes& OutputCodes(unsigned output);
  // `dacConfigBits` with the ranges of both outputs.
  void WriteOutputRanges(bool range_bits_set);
  dqPCIDAC8800XY* DACTrimDevice8800() const { return dacTrims.get(); }
  void WriteOutputTrim(TrimKind trim, std::uint8_t code);
  // Routes the output to the converter, and centres its gain trim.
  void PresetOutput(std::uint8_t offset_code);
  double MeasureSpread(std::uint8_t gain_code, std::uint16_t low, std::uint16_t high);

  std::vector<CalStep> calSteps;
  std::unique_ptr<dqPCIDAC8800XY> adcTrims;
  std::unique_ptr<dqPCIDAC8800XY> dacTrims;
  int adcBits = 16;
  int dacBits = 12;
  int dacConfigBits = 0;
  std::uint16_t stepConfig = 0;
  std::uint16_t stepCalSource = 0;
  std::uint32_t offsetCalSource = 8;
  std::uint32_t boardRevision;
  std::uint16_t adConfigBase = 0;

 private:
  struct RangeSearch;

  static constexpr TrimChannelSet kInputChannels = {
      .coarse_gain = 6, .coarse_offset = 5, .fine_gain = 7, .fine_offset = 4};

  std::uint16_t ReadADCWord(std::uint32_t address) override;
  std::int32_t TrimRange(const RangeSearch& search);

  unsigned outputs_to_store_ = kOutputs;
};
