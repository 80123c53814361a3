#pragma once

#include "pci_auto/vemrin/pre_post_adjust.h"

// 16-bit converters, with coarse and fine trims throughout and a second trim DAC for the outputs.
class dqCalVemrinF : public dqCalVemrinPrePostAdjust {
 public:
  dqCalVemrinF(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  std::int32_t DoADCal(unsigned step) override;
  // Measures the gain of both ranges on the unipolar input, which resolves twice as finely.
  std::int32_t DoDACCal(unsigned channel, unsigned range) override;
  std::int32_t CalADPreFineOffset(int) override;
  void LoadADCoefficients() override;
  void LoadDACoefficients(std::uint8_t range) override;
  void TrimChannelMap() override { TrimChannels = {0, 1, 2, 3, 6, 7, 4, 5}; }
  virtual void BuildCalSteps() { calSteps = UsualSteps(); }

 private:
  // Each of the two offsets disturbs the range on which the other is set, so they take turns.
  std::int32_t TrimBothOffsets(unsigned pre_gain_step);
  // Leaves the converter on ground at its highest gain.
  void Park();
  void SelectKind(Kind kind);
};

// A VemrinF without the second trim DAC: its outputs have only fine trims, on the first.
class dqCalVemrinB : public dqCalVemrinF {
 public:
  dqCalVemrinB(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  // Its range bits work the other way round.
  void WriteDACControl() override { WriteOutputRanges(dacRangeBits == kBipolarOutput); }
  std::int32_t CalDACoarseOffset() override { return kCalOk; }
  std::int32_t CalDAFineOffset() override;
  std::int32_t CalDACoarseGain() override { return kCalOk; }
  std::int32_t CalDAFineGain() override;
  void LoadDACoefficients(std::uint8_t range) override;
  void BuildCalSteps() override;
};
