#pragma once

#include <string>
#include <vector>

#include "pci_auto/dialogs/ad_cal_page.h"

// The progress dialog that calibrates a PCI board's analog outputs: the bipolar ranges of every
// output first, then the unipolar ones. The board's own input measures them.
class dqPCIDACCalPropertyPage : public dqPCIADCalPropertyPage {
 public:
  static constexpr int kTemplate = 207;

  dqPCIDACCalPropertyPage(const dqComponentNode* node, int template_id, std::string caption);

 protected:
  bool OnInitDialog() override;
  void Calibrate() override;

 private:
  struct Step {
    unsigned channel;
    unsigned range;
  };

  std::vector<Step> ListSteps(const dqPCIBoardCal& engine) const;
  std::int32_t RunFirstPassStep(dqPCIBoardCal& engine, Step step);
  std::int32_t RunSecondPassStep(dqPCIBoardCal& engine, Step step);
};
