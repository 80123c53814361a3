#pragma once

#include <cstdint>
#include <functional>

#include "pci_auto/devices/trim_dacs.h"
#include "pci_auto/engine/board_cal.h"
#include "pci_auto/engine/step_search.h"

// What the engines of the Glumar boards with an NVRAM share: the memory map, the order of the
// searches, and the trim DAC of the two outputs. The subclasses bring the searches.
//
// Every word written to a trim device also switches the calibration source, so a source is chosen
// on the device that is written last before a reading.
//
// The constructor reads the whole memory. A step for a range or an output that the board lacks
// fails and touches nothing. Once the NVRAM has failed, every step fails as a store would.
class GlumarEngine : public dqPCIBoardCal {
 public:
  GlumarEngine(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  // Bipolar, then unipolar.
  std::int32_t DoADCal(unsigned range) override;
  std::int32_t CalibrateAllAD() override;
  // Measures with the input's stored trims, so the input must have been calibrated.
  std::int32_t DoDACCal(unsigned channel, unsigned range) override;
  std::int32_t CalibrateAllDAC() override;
  // The other bits of the port become 0.
  void WritePortBit(int ignored, unsigned bit, unsigned value) override;
  void LoadADCTrims(unsigned range) override;
  void LoadDACTrims(unsigned range) override;
  bool ApplyADCUpdate() override;
  bool ApplyDACUpdate() override;

 protected:
  static constexpr unsigned kGround = 0;  // Sources 1 to 5 are the references.
  static constexpr std::uint8_t kMidScale = 128;
  static constexpr std::uint8_t kTopCode = 255;
  static constexpr std::uint8_t kGainWiper = 0;

  // The cells of one input range and polarity.
  struct InputCodes {
    std::uint8_t& coarse;
    std::uint8_t& fine;
    std::uint8_t& gain;
  };

  // In the order of their cells, which is also the order in which they are searched.
  enum OutputTrim { kCoarseGain, kCoarseOffset, kFineGain, kFineOffset };

  // A gain is measured between the range's reference and a lower source.
  struct GainProbe {
    // An erased reference, or two equal ones, can measure nothing.
    bool Usable() const;

    unsigned low_source;
    double volts;  // Their difference, as the 10 V bipolar range would have to see it.
  };

  // The input searches. Each returns kCalOk, kTryAgain or a reason. On a later attempt they start
  // from the codes that they found before.
  virtual std::int32_t CalBipolarADOffset(InputCodes codes, bool keep_start) = 0;
  virtual std::int32_t CalBipolarADGain(InputCodes codes, bool keep_start) = 0;
  virtual std::int32_t CalUnipolarADOffset(InputCodes codes, bool keep_start) = 0;
  virtual std::int32_t CalUnipolarADGain(InputCodes codes, bool keep_start) = 0;
  // The searches of the output and range in dacChannel and dacRangeBits.
  virtual std::int32_t TrimOutput() = 0;
  virtual void WriteInputTrims(InputCodes codes) = 0;

  virtual std::uint8_t RangeCalSource(unsigned range) const { return range + 1; }
  virtual std::uint16_t RangeGain() const { return 1 << (ADRange() & 3); }
  // The input range that has the output range's span.
  virtual std::uint8_t DACGainADRange(unsigned dac_range) const { return ~dac_range & 1; }
  virtual std::uint8_t DefaultADCode(unsigned /*cell*/) const { return kMidScale; }
  // What LoadDACTrims writes to a channel of the trim DAC.
  virtual std::uint8_t OutputTrimToLoad(OutputTrim /*trim*/, std::uint8_t stored) const {
    return stored;
  }
  // Told of the search that ends CalibrateAllAD.
  virtual void LogFailedSearch(const char* /*search*/, int /*iteration*/) const {}

  static void SelectSource(dqPCICalMechanism& device, unsigned source);
  // The reason for an offset code, coarse or fine, that stands at an end of its trim.
  static std::int32_t OffsetReason(InputCodes codes);

  double Reading() { return ReadADC(sampleCount); }
  InputCodes CodesOfRange(unsigned range, bool unipolar_range);
  // Of the range and the polarity in force.
  GainProbe ProbeAgainst(unsigned low_source, float high_volts, float low_volts) const;
  double ReadSource(dqPCICalMechanism& pot, unsigned source, std::uint8_t gain_code);
  // In counts per volt of the probe.
  double MeasureSlope(dqPCICalMechanism& pot, const GainProbe& probe, std::uint8_t gain_code);
  // The start for a search of `measure`'s trim, from its readings at two codes, taken in this
  // order.
  static std::uint8_t EstimateStart(const std::function<double(unsigned)>& measure, int first,
                                    int second, double target);

  // The cell, and the channel of the trim DAC, of the output and range under calibration.
  std::uint8_t& OutputCode(OutputTrim trim);
  void WriteOutputTrim(OutputTrim trim, std::uint8_t code);
  // Trims the ratio of two codes' difference to that of their readings, which should be 1.
  StepSearch SpanSearch(OutputTrim trim, std::uint16_t low_code, std::uint16_t high_code,
                        double tolerance);
  StepSearch OffsetSearch(OutputTrim trim, Window window);
  // An output's zero may lie below ground, so `search` runs on the sensitive bipolar range that
  // `choose_range` sets. The input's range is then put back.
  SearchEnd OnBipolarRange(const std::function<void()>& choose_range,
                           const std::function<SearchEnd()>& search);
  virtual double DACSpan(double high, double low) const { return high - low; }
  // The write of the boards whose control word chooses the output.
  void WriteChosenOutput(std::uint16_t code,
                         const std::function<void(std::uint32_t, std::uint16_t)>& write);

  dqPCIDAC8800 trim_dac_;

 private:
  struct PassEnd {
    std::int32_t reason;
    const char* search;  // The last one run.
    int iteration;       // The attempt that failed, from 0, or else the number made.
  };

  dqCalDevHelper* CreateHelper();
  void SelectInputRange(unsigned range, bool unipolar_range);
  PassEnd RunBipolarPass(unsigned range);
  PassEnd RunUnipolarPass(unsigned range);
  // Runs a step, or a pass of one, and combines its reason with the place.
  std::int32_t Step(std::int32_t place, const std::function<std::int32_t()>& searches);
};
