#pragma once

#include "pci_auto/jovark/jovark_ke.h"

// A JovarkKe without input range index 0, whose outputs have only the +/-5 V range and so one
// record each. Its output searches bisect first, and then step.
class dqCalJovarkKo : public dqCalJovarkKe {
 public:
  dqCalJovarkKo(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  // Any range but 0 passes without a search.
  std::int32_t DoDACCal(unsigned channel, unsigned range) override;
  // The two bipolar ranges have changed places in the register, and so have the unipolar ones.
  void WriteDACControl() override { WriteOutputRanges(dacRangeBits ^ 1); }
  const char* DACRangeName(unsigned range) const override { return range == 0 ? "+/-5 Volt" : ""; }
  bool IsDACRangeSupported(unsigned range) const override { return range == 0; }

 private:
  std::int32_t CalDACCoarseGain() override;
  std::int32_t CalDACFineGain() override;
  std::int32_t CalBipDACCoarseOffset() override;
  std::int32_t CalBipDACFineOffset() override;

  std::int32_t SearchGain(TrimKind trim, OutputPoints points, const SteppingRule& rule);
  std::int32_t SearchOffset(TrimKind trim, TrimSet centred, double tolerance,
                            const char* final_label);
};
