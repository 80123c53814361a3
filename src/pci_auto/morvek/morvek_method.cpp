#include "pci_auto/morvek/morvek_method.h"

#include "pci_auto/morvek/morvek_page.h"
#include "platform/system/text.h"

dqCalMorvekMethod::dqCalMorvekMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqCalMorvekMethod::~dqCalMorvekMethod() = default;

void dqCalMorvekMethod::Calibrate(int /*which*/) {
  const std::string caption =
      sys::Format("Automatic Board Calibration: %s", Node->BoardName().c_str());
  dqCalMorvekPropertyPage(Node, dqCalMorvekPropertyPage::kTemplate, caption).DoModal();
}
