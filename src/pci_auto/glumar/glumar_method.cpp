/*
 * Chooses which modal calibration page to run for a node and builds its caption; the page itself
 * does the calibrating. Input calibration can be cancelled at the frequency dialog, before any
 * page opens.
 */
#include "pci_auto/glumar/glumar_method.h"

#include <string>

#include "framework/caption.h"
#include "pci_auto/dialogs/ad_cal_page.h"
#include "pci_auto/dialogs/cal_freq_page.h"
#include "pci_auto/dialogs/dac_cal_page.h"
#include "platform/system/text.h"

dqGlumarCalMethod::dqGlumarCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqGlumarCalMethod::~dqGlumarCalMethod() = default;

void dqGlumarCalMethod::Calibrate(int which) {
  std::string caption = BusCaption(*Node);
  if (which != kAnalogInput) {
    dqPCIDACCalPropertyPage(Node, dqPCIDACCalPropertyPage::kTemplate, caption).DoModal();
    return;
  }
  // A frequency of 0 skips the dialog and leaves the caption as it is.
  if (Node->CalFreq() > 0) {
    if (dqCalFreqPage(Node, dqCalFreqPage::kTemplate).DoModal() != ui::kOk) {
      ui::ShowMessage(
          sys::Format("Board calibration for %s \nhas been cancelled.", Node->BoardName().c_str()),
          "Calibration Cancelled", ui::Buttons::kOk, ui::Icon::kStop);
      return;
    }
    // Read after the dialog closes, so that a choice made there shows. The division drops
    // fractions: 1500 gives 1 kHz.
    caption += sys::Format(" at %d kHz", Node->CalFreq() / 1000);
  }
  dqPCIADCalPropertyPage(Node, dqPCIADCalPropertyPage::kTemplate, caption).DoModal();
}
