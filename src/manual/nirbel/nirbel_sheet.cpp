#include "manual/nirbel/nirbel_sheet.h"

#include "framework/bold_font.h"
#include "platform/ui/message_box.h"
#include "resources/templates.h"

dqNirbelCalPropertySheet::dqNirbelCalPropertySheet(const std::string& caption)
    : ui::PropertySheet(caption) {
  dqErrHandling(0, 0);
}

void dqNirbelCalPropertySheet::ReadTrimValues() const {
  for (int i = 0; i < PageCount(); ++i) static_cast<dqNirbelPropertyPage&>(Page(i)).ReadTrimValue();
}

void dqNirbelCalPropertySheet::PutBackTrims() const {
  for (int i = 0; i < PageCount(); ++i) static_cast<dqNirbelPropertyPage&>(Page(i)).PutBack();
}

dqNirbelPropertyPage::dqNirbelPropertyPage(const dqComponentNode* node, int template_id,
                                           NirbelOutputs outputs)
    : ui::PropertyPage(resources::Template(template_id)),
      node_(node),
      outputs_(outputs),
      register_base_(node->Board()->BaseAddr(2)) {}

void dqNirbelPropertyPage::ReadTrimValue() {
  if (const auto value = ReadRegister(kReadBack)) trim_value_ = *value;
}

std::optional<std::uint16_t> dqNirbelPropertyPage::ReadRegister(Register offset) {
  dqBoard& board = *node_->Board();
  const std::uint16_t value = board.Hinw(register_base_ + offset);
  if (Failed(board.Err())) return std::nullopt;
  return value;
}

bool dqNirbelPropertyPage::WriteRegister(Register offset, std::uint16_t value) {
  return !Failed(node_->Board()->Houtw(register_base_ + offset, value));
}

bool dqNirbelPropertyPage::DriveOutputs(int channel, int range, std::uint16_t code) {
  const bool all = channel >= outputs_.All();
  const int first = all ? outputs_.First(range) : channel;
  const int count = all ? outputs_.Count(range) : 1;
  for (int i = 0; i < count; ++i) {
    if (Failed(node_->Board()->AOut(first + i, range, code))) return false;
  }
  return true;
}

bool dqNirbelPropertyPage::Failed(const dqErrResult& result) {
  if (result.ErrNo() == 0) return false;
  ui::PropertySheet* const running = Sheet();
  if (closing_) {
    ui::ShowMessage(result.ErrMsg());
  } else if (running == nullptr || !running->IsOpen()) {
    if (unreported_.empty()) unreported_ = result.ErrMsg();
  } else {
    running->ShowMessage(result.ErrMsg());
    running->PressCancel();
  }
  return true;
}

dqNirbelCalPropertySheet& dqNirbelPropertyPage::sheet() const {
  return static_cast<dqNirbelCalPropertySheet&>(*Sheet());
}

void dqNirbelPropertyPage::UseSheetFont(std::initializer_list<int> controls) const {
  SetBoldFont(*this, controls, dqNirbelCalPropertySheet::kFont);
}
