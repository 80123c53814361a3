#include "manual/nirbel/nirbel_sheet.h"

#include "framework/bold_font.h"
#include "resources/templates.h"

dqNirbelCalPropertySheet::dqNirbelCalPropertySheet(const std::string& caption)
    : ui::PropertySheet(caption) {
  dqErrHandling(0, 0);
}

void dqNirbelCalPropertySheet::ReadTrimValues() const {
  for (int i = 0; i < PageCount(); ++i) static_cast<dqNirbelPropertyPage&>(Page(i)).ReadTrimValue();
}

dqNirbelPropertyPage::dqNirbelPropertyPage(const dqComponentNode* node, int template_id,
                                           NirbelOutputs outputs)
    : ui::PropertyPage(resources::Template(template_id)),
      node_(node),
      outputs_(outputs),
      register_base_(node->Board()->BaseAddr(2)) {}

void dqNirbelPropertyPage::ReadTrimValue() { trim_value_ = ReadRegister(kReadBack); }

std::uint16_t dqNirbelPropertyPage::ReadRegister(Register offset) const {
  return node_->Board()->Hinw(register_base_ + offset);
}

void dqNirbelPropertyPage::WriteRegister(Register offset, std::uint16_t value) const {
  node_->Board()->Houtw(register_base_ + offset, value);
}

void dqNirbelPropertyPage::DriveOutputs(int channel, int range, std::uint16_t code) const {
  const bool all = channel >= outputs_.All();
  const int first = all ? outputs_.First(range) : channel;
  const int count = all ? outputs_.Count(range) : 1;
  for (int i = 0; i < count; ++i) node_->Board()->AOut(first + i, range, code);
}

dqNirbelCalPropertySheet& dqNirbelPropertyPage::sheet() const {
  return static_cast<dqNirbelCalPropertySheet&>(*Sheet());
}

void dqNirbelPropertyPage::UseSheetFont(std::initializer_list<int> controls) const {
  SetBoldFont(*this, controls, dqNirbelCalPropertySheet::kFont);
}
