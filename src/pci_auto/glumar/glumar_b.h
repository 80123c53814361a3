#pragma once

#include <cstdint>

#include "pci_auto/devices/trim_pots.h"
#include "pci_auto/glumar/glumar_engine.h"

// The engine of the 12-bit GlumarB. The input's gain is trimmed by a pot of 128 positions, and its
// coarse and fine offset by the two channels of the trim DAC that the outputs leave free.
//
// An output whose fine gain code ends at an end of its trim fails as if its coarse one had. An
// output's offset is measured with the input trims of the range that measured its gain.
class dqGlumarBBoard : public GlumarEngine {
 public:
  dqGlumarBBoard(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  // Drives both outputs.
  void WriteDAC(std::uint16_t code) override;
  void WriteDACControl() override;

 protected:
  static constexpr double kCountsPerVolt = 204.8;  // Of the 10 V bipolar range.
  static constexpr std::uint8_t kCoarseChannel = 6;
  static constexpr std::uint8_t kFineChannel = 7;

  std::int32_t CalBipolarADOffset(InputCodes codes, bool keep_start) override;
  std::int32_t CalBipolarADGain(InputCodes codes, bool keep_start) override;
  std::int32_t CalUnipolarADOffset(InputCodes codes, bool keep_start) override;
  std::int32_t CalUnipolarADGain(InputCodes codes, bool keep_start) override;
  std::int32_t TrimOutput() override;
  void WriteInputTrims(InputCodes codes) override;
  std::uint8_t DefaultADCode(unsigned cell) const override;
  std::uint8_t OutputTrimToLoad(OutputTrim trim, std::uint8_t stored) const override;

  // Ground would read 0 however far the offset was off, so a small reference stands in for it.
  virtual std::uint8_t UnipolarLowSource(unsigned /*range*/) const { return 5; }
  // A coarse offset code that lifts the low source clear of code 0.
  virtual std::uint8_t UnipolarCoarseStart() const { return 15; }
  virtual std::uint8_t DACOffsetADRange() const { return 3; }

  // Ends a unipolar offset search: kTryAgain where the gain has moved by more than `tolerance`.
  std::int32_t CheckUnipolarTrims(InputCodes codes, const GainProbe& probe, double tolerance);

 private:
  struct UnipolarReferences {
    float low_volts;
    GainProbe probe;
  };

  std::int32_t CalDACGain();
  std::int32_t CalDACOffset();

  UnipolarReferences ReadUnipolarReferences();
  double ReadWithOffset(std::uint8_t channel, std::uint8_t code);
  std::uint8_t EstimateGainCode(const GainProbe& probe);
  SearchEnd SearchGain(const GainProbe& probe, std::uint8_t start, const char* code_label);

  dqPCIAD7376 gain_pot_;
};

// The GlumarCn is a GlumarB whose control word chooses the output that is written.
class dqGlumarCnBoard : public dqGlumarBBoard {
 public:
  using dqGlumarBBoard::dqGlumarBBoard;

  void WriteDAC(std::uint16_t code) override;
};
