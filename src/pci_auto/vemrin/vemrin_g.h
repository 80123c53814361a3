#pragma once

#include "pci_auto/vemrin/pre_post_adjust.h"

// 12-bit converters. One trim DAC serves the input, which has only coarse trims, and both outputs.
// A higher code lowers the reading on every trim.
//
// The outputs are measured with whatever input codes the trim DAC holds: the device library has put
// the stored ones there.
class dqCalVemrinG : public dqCalVemrinPrePostAdjust {
 public:
  dqCalVemrinG(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  std::int32_t DoDACCal(unsigned channel, unsigned range) override;
  std::int32_t CalADPostCoarseOffset(int) override;
  std::int32_t CalADPostFineOffset(int) override { return kCalOk; }
  std::int32_t CalADPreCoarseOffset(int) override;
  std::int32_t CalADPreFineOffset(int) override { return kCalOk; }
  std::int32_t CalADUniCoarseOffset(int) override;
  std::int32_t CalADUniFineOffset(int) override { return kCalOk; }
  std::int32_t CalADCoarseGain(int) override;
  std::int32_t CalADFineGain(int) override { return kCalOk; }
  std::int32_t CalDACoarseOffset() override;
  std::int32_t CalDAFineOffset() override;
  std::int32_t CalDACoarseGain() override;
  std::int32_t CalDAFineGain() override { return kCalOk; }
  double DownShift(double volts) override;
  void LoadADCoefficients() override;
  void LoadDACoefficients(std::uint8_t range) override;
  void TrimChannelMap() override { TrimChannels = {0, 0, 1, 1, 2, 2, 3, 3}; }
  virtual void BuildCalSteps() { calSteps = UsualSteps(); }

 private:
  unsigned SpareChannel(unsigned output, TrimKind trim) const;
  std::int32_t TrimOnSpareChannel(const char* scope, TrimKind trim);
};

// A VemrinG with a slower converter.
class dqCalVemrinE : public dqCalVemrinG {
 public:
  dqCalVemrinE(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay)
      : dqCalVemrinG(pci_board, addresses, shared_delay) {
    rate = 250'000;
  }
};
