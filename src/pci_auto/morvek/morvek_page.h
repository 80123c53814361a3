#pragma once

#include <memory>
#include <string>

#include "pci_auto/dialogs/ad_cal_page.h"
#include "pci_auto/morvek/morvek_engine.h"

// The progress dialog that calibrates every range of every output of a Morvek board. It takes up no
// registered file, and always waits for OK at its end.
class dqCalMorvekPropertyPage : public dqPCIADCalPropertyPage {
 public:
  dqCalMorvekPropertyPage(const dqComponentNode* node, int template_id, std::string caption);

  // Null for a board type that is no Morvek.
  std::unique_ptr<dqCalMorvek> CreateEngine(int board_type, dqPCIAddressHelper* addresses) const;

 protected:
  void Calibrate() override;
  void ShowFailureMessage() override;

 private:
  std::int32_t CalibrateOutput(dqCalMorvek& engine, int output, unsigned range);
};
