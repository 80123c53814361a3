#pragma once

#include "pci_auto/dialogs/ad_cal_page.h"

// The progress dialog of a board whose inputs have trims of their own: it calibrates every range of
// every channel. It always waits for OK at its end.
class dqCalADPropPageGlumarG : public dqPCIADCalPropertyPage {
 public:
  using dqPCIADCalPropertyPage::dqPCIADCalPropertyPage;

 protected:
  bool OnInitDialog() override;
  void Calibrate() override;

 private:
  void CalibrateChannels(dqPCIBoardCal& engine, unsigned channels);
  std::int32_t CalibrateChannel(dqPCIBoardCal& engine, unsigned channel, unsigned range);
};
