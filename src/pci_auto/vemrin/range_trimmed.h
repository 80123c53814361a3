#pragma once

#include "pci_auto/vemrin/vemrin_cal.h"

// The Vemrin boards that have coarse and fine offset and gain trims for each input range, and an
// offset and a gain trim for each output. Only the +/-10 V output range is calibrated.
class RangeTrimmedVemrin : public dqCalVemrinXX {
 public:
  std::int32_t DoADCal(unsigned step) override;
  // Any range but +/-10 V passes without a search.
  std::int32_t DoDACCal(unsigned channel, unsigned range) override;
  bool IsDACRangeSupported(unsigned range) const override { return range == kBipolarOutput; }
  virtual void BuildCalSteps();

 protected:
  RangeTrimmedVemrin(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);
};

// A 12-bit input and 12-bit outputs.
class dqCalVemrinA : public RangeTrimmedVemrin {
 public:
  dqCalVemrinA(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  double ADTarget(float volts) override { return NearestBipolarCount(volts, 2048); }
};

// A 16-bit input and 12-bit outputs.
class dqCalVemrinC : public RangeTrimmedVemrin {
 public:
  dqCalVemrinC(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);
};

// A 16-bit input and 16-bit outputs, whose gain trim works the other way round.
class dqCalVemrinD : public dqCalVemrinC {
 public:
  dqCalVemrinD(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  std::int32_t CalDACCoarseGain() override;
};
