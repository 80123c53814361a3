#pragma once

#include <cstdint>
#include <optional>

#include "pci_auto/glumar/glumar_b.h"

// The engine of the GlumarA: a GlumarB whose input ranges step by decades, down to 0.01 V.
//
// No reference is small enough to trim the unipolar offset of that last range. Its ground is
// trimmed until the noise that shows above code 0 is as much as lies above the middle of the noise
// when the offset is raised.
class dqGlumarABoard : public dqGlumarBBoard {
 public:
  using dqGlumarBBoard::dqGlumarBBoard;

  const char* ADRangeName(unsigned range) const override;
  // ReadADC for a source that has already settled, straight from the ports.
  virtual double QuickReadADC(unsigned samples);
  // The mean of 500 conversions below 160 counts. If `relative`, it is their mean excess over the
  // commonest count, with those below it taken as equal to it. Nothing after 5000 conversions.
  std::optional<double> GetNumOfBins(bool relative);

 protected:
  std::uint8_t RangeCalSource(unsigned range) const override;
  std::uint8_t UnipolarLowSource(unsigned range) const override;
  std::uint8_t UnipolarCoarseStart() const override { return 0; }
  std::uint16_t RangeGain() const override;
  std::int32_t CalUnipolarADOffset(InputCodes codes, bool keep_start) override;
  std::uint8_t DACOffsetADRange() const override { return 1; }
  double DACSpan(double high, double low) const override;
  std::uint8_t DACGainADRange(unsigned /*dac_range*/) const override { return 0; }

 private:
  SearchEnd SearchGround(std::uint8_t channel, Window window, const char* code_label);
};
