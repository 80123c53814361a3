/*
 * Keeps the readings and trims that the wizard's pages collect, so that a runner can fetch them
 * once the sheet has closed.
 */
#include "manual/software/wizard_sheets.h"

#include "device_interface/device_library.h"
#include "framework/cal_property_page.h"

WizardSheet::WizardSheet(const dqComponentNode* node, const std::string& caption,
                         ui::Window* parent)
    : ui::PropertySheet(caption, parent), Node(node) {
  dqErrHandling(0, 0);
}

bool WizardSheet::OnInitDialog() {
  const bool result = ui::PropertySheet::OnInitDialog();
  for (int i = 0; i < PageCount(); ++i) {
    SetTabText(i, static_cast<dqCalPropertyPage&>(Page(i)).title());
  }
  Center();
  return result;
}

void dqManualSoftwareCalPropertySheet::SetValue(unsigned index, double value) {
  // There are 12 values, so 11 is the last index stored. A negative index wraps to a large
  // unsigned one and is dropped as well.
  if (index < values_.size()) values_[index] = value;
}

dqDACSoftwareCalPropertySheet::dqDACSoftwareCalPropertySheet(const dqComponentNode* node,
                                                             const std::string& caption,
                                                             unsigned count, ui::Window* parent)
    : WizardSheet(node, caption, parent) {
  // The length reached here is the limit that GetFactor and SetFactor check, so no trim beyond
  // count can be kept.
  for (unsigned i = 0; i < count; ++i) factors_.push_back(Node->Board()->AOSfwCalFactor(i));
}

std::uint32_t dqDACSoftwareCalPropertySheet::GetFactor(unsigned index) const {
  return index < factors_.size() ? factors_[index] : 0;
}

void dqDACSoftwareCalPropertySheet::SetFactor(unsigned index, std::uint32_t value) {
  if (index < factors_.size()) factors_[index] = value;
}
