/*
 * Gives the Nirbel pages their access to the board and a common way of handling its failures.
 * Register and output accesses hand their errors to Report, directly or through Failed, and Report
 * chooses by the state of the sheet whether to keep the text, show it, or show it and cancel. The
 * sheet walks its pages to read trims or put them back.
 */
#include "manual/nirbel/nirbel_sheet.h"

#include <algorithm>
#include <iterator>

#include "framework/bold_font.h"
#include "framework/result_texts.h"
#include "platform/ui/message_box.h"
#include "resources/templates.h"

dqNirbelCalPropertySheet::dqNirbelCalPropertySheet(const std::string& caption)
    : ui::PropertySheet(caption) {
  dqErrHandling(0, 0);
}

void dqNirbelCalPropertySheet::ReadTrimValues() const {
  for (int i = 0; i < PageCount(); ++i) static_cast<dqNirbelPropertyPage&>(Page(i)).ReadTrimValue();
}

std::vector<std::string> dqNirbelCalPropertySheet::PutBackTrims() const {
  std::vector<std::string> put_back;
  for (int i = 0; i < PageCount(); ++i) {
    std::ranges::move(static_cast<dqNirbelPropertyPage&>(Page(i)).PutBack(),
                      std::back_inserter(put_back));
  }
  return put_back;
}

dqNirbelPropertyPage::dqNirbelPropertyPage(const dqComponentNode* node, int template_id,
                                           NirbelOutputs outputs)
    : ui::PropertyPage(resources::Template(template_id)),
      node_(node),
      outputs_(outputs),
      register_base_(node->Board()->BaseAddr(2)) {}

void dqNirbelPropertyPage::ReadTrimValue() {
  // Reads whatever kSelect chose last; NirbelSliderPage overrides this to select its own trim
  // first.
  if (const auto value = ReadRegister(kReadBack)) trim_value_ = *value;
}

std::optional<std::uint16_t> dqNirbelPropertyPage::ReadRegister(Register offset, const Undo& undo) {
  dqBoard& board = *node_->Board();
  const std::uint16_t value = board.Hinw(register_base_ + offset);
  // The read returns only the value, so success must be asked of the board straight afterwards.
  if (Failed(board.Err(), undo)) return std::nullopt;
  return value;
}

bool dqNirbelPropertyPage::WriteRegister(Register offset, std::uint16_t value, const Undo& undo) {
  return !Failed(node_->Board()->Houtw(register_base_ + offset, value), undo);
}

std::pair<int, int> dqNirbelPropertyPage::Selected(int channel, int range) const {
  // With 8 voltage and 4 current outputs, channel 9 gives {9, 10}, while channel 12, "all", gives
  // {8, 12} on the current range and {0, 8} on the voltage range.
  if (channel < outputs_.All()) return {channel, channel + 1};
  return {outputs_.First(range), outputs_.First(range) + outputs_.Count(range)};
}

bool dqNirbelPropertyPage::DriveOutputs(int channel, int range, std::uint16_t code) {
  const auto [first, end] = Selected(channel, range);
  for (int output = first; output < end; ++output) {
    if (Failed(node_->Board()->AOut(output, range, code))) return false;
  }
  return true;
}

bool dqNirbelPropertyPage::PutBackOutputs(int channel, int range, std::uint16_t code) {
  const auto [first, end] = Selected(channel, range);
  std::string failed;
  std::string message;
  int failures = 0;
  for (int output = first; output < end; ++output) {
    const dqErrResult& result = node_->Board()->AOut(output, range, code);
    if (result.ErrNo() == 0) continue;
    // The first failure supplies the message, but all failed outputs are listed: 1 and 3 give "1,
    // 3".
    if (failures++ == 0) message = result.ErrMsg();
    failed += (failed.empty() ? "" : ", ") + std::to_string(output);
  }
  if (failures == 0) return true;
  const bool one = failures == 1;
  Report(NotPutBackText(message, (one ? "The code of output " : "The codes of outputs ") + failed,
                        one ? "it may still hold the last level that it was driven to"
                            : "they may still hold the last level that they were driven to"));
  return false;
}

bool dqNirbelPropertyPage::Failed(const dqErrResult& result, const Undo& undo) {
  if (result.ErrNo() == 0) return false;
  Report(undo.what.empty() ? result.ErrMsg()
                           : NotPutBackText(result.ErrMsg(), undo.what, undo.stays));
  return true;
}

void dqNirbelPropertyPage::Report(const std::string& text) {
  ui::PropertySheet* const running = Sheet();
  // Tested first, since Cancel must not be pressed on a sheet that is already closing.
  if (closing_) {
    ui::ShowMessage(text);
  } else if (running == nullptr || !running->IsOpen()) {
    // Later failures are dropped, as the method shows one message and opens no sheet.
    if (unreported_.empty()) unreported_ = text;
  } else {
    running->ShowMessage(text);
    running->PressCancel();
  }
}

dqNirbelCalPropertySheet& dqNirbelPropertyPage::sheet() const {
  // Needs a page that has been added to a Nirbel sheet; the cast is not checked.
  return static_cast<dqNirbelCalPropertySheet&>(*Sheet());
}

void dqNirbelPropertyPage::UseSheetFont(std::initializer_list<int> controls) const {
  SetBoldFont(*this, controls, dqNirbelCalPropertySheet::kFont);
}
