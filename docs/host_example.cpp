#include "framework/updaters.h"
#include "pci_auto/glumar/glumar_method.h"
#include "platform/ui/desktop.h"

void CalibrateInput(const dqComponentNode& node) {
  const ui::Desktop desktop(ui::Desktop::Screen::kDisplay, "My host", nullptr, nullptr);
  const dqVRefUpdater measured("references.txt");  // Optional: applied when the run starts.
  dqGlumarCalMethod method(&node);
  method.Calibrate(dqCalMethod::kAnalogInput);  // Returns when the last dialog has closed.
}
