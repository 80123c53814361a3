/*
 * Opens the modal input calibration page for kAnalogInput, captioned by BusCaption, and returns at
 * once for any other value.
 */
#include "pci_auto/glumar_g/glumar_g_method.h"

#include "framework/caption.h"
#include "pci_auto/glumar_g/glumar_g_page.h"

dqCalMethodGlumarG::dqCalMethodGlumarG(const dqComponentNode* node) : dqCalMethod(node) {}

dqCalMethodGlumarG::~dqCalMethodGlumarG() = default;

void dqCalMethodGlumarG::Calibrate(int which) {
  if (which != kAnalogInput) return;
  dqCalADPropPageGlumarG(Node, dqCalADPropPageGlumarG::kTemplate, BusCaption(*Node)).DoModal();
}
