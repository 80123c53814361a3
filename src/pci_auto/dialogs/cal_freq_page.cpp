#include "pci_auto/dialogs/cal_freq_page.h"

#include <iterator>

#include "framework/bold_font.h"
#include "platform/system/text.h"
#include "resources/templates.h"

dqCalFreqPage::dqCalFreqPage(const dqComponentNode* node, int template_id)
    : ui::Dialog(resources::Template(template_id)), node_(node) {}

bool dqCalFreqPage::OnInitDialog() {
  const bool result = ui::Dialog::OnInitDialog();
  const ui::DropList list = List(kFrequencyList);
  int selection = 0;
  for (const int hertz : node_->CalFreqList()) {
    if (hertz <= node_->CalFreq()) selection = list.Count();
    list.Add(sys::Format("%d kHz", hertz / 1000));
  }
  list.Select(selection);
  SetBoldFont(*this, {kPrompt});
  return result;
}

void dqCalFreqPage::OnOK() {
  const int selection = List(kFrequencyList).Selection();
  if (selection >= 0 && selection < std::ssize(node_->CalFreqList())) {
    node_->SetCalFreq(node_->CalFreqList()[selection]);
  }
  ui::Dialog::OnOK();
}
