/*
 * Lets the user pick one output, or all of a type, and words the meter connections for it. Each
 * new choice first gives the previous output its remembered code back, then reads the code of the
 * new one, so that the slider pages can drive it in between. The chosen range and channel go to
 * the sheet, where the slider pages find them. Closing puts the last output back and sends a pulse
 * to the control register; if either fails, the sheet's trims are put back as well.
 */
#include "manual/nirbel/channel_pages.h"

#include <algorithm>

#include "framework/result_texts.h"
#include "platform/system/clock.h"
#include "platform/system/text.h"
#include "platform/ui/message_box.h"

namespace {

enum Control {
  kChannelList = 1015,
  kVoltageButton = 1088,
  kCurrentButton = 1089,
  kTypeStep = 1106,
  kChannelStep = 1107,
  kPositiveLead = 1108,
  kTypeStepNumber = 1109,
  kStepNumber = 1110,  // The first of four.
  kNegativeLead = 1114,
  kLastStep = 1115,
  kHeading = 1116,
};

// Signals of the test connector.
constexpr unsigned kGroundSignal = 801;
constexpr unsigned kFirstOutputSignal = 400;
constexpr unsigned kConnectorGroup = 1;

constexpr std::uint32_t kReadBackWaitMs = 10;
constexpr std::uint16_t kClosingPulse[] = {0, 0x80, 0};

}  // namespace

dqNirbelChanPage::dqNirbelChanPage(const dqComponentNode* node, int template_id,
                                   NirbelOutputs outputs)
    : dqNirbelPropertyPage(node, template_id, outputs) {
  // No sheet is running yet, so a failure here is kept for unreported(). channel_ is still kNone,
  // which reads output 0.
  ReadSelected();
}

bool dqNirbelChanPage::OnInitDialog() {
  dqNirbelPropertyPage::OnInitDialog();
  UseSheetFont({kHeading, kStepNumber, kStepNumber + 1, kStepNumber + 2, kStepNumber + 3,
                kChannelStep, kPositiveLead, kNegativeLead, kLastStep});
  if (outputs_.current == 0) SetRange(NirbelOutputs::kVoltageRange);
  return true;
}

bool dqNirbelChanPage::OnSetActive() {
  // The list must hold the channels of the range before one can be selected in it.
  SetRange(sheet().range);
  SelectChannel(sheet().channel);
  return dqNirbelPropertyPage::OnSetActive();
}

void dqNirbelChanPage::OnSelectionChanged(int id) {
  if (id == kChannelList) SelectChannel(List(id).ItemData(List(id).Selection()));
}

void dqNirbelChanPage::OnClose() {
  EndCalibration();
  dqNirbelPropertyPage::OnClose();
}

void dqNirbelChanPage::OnDestroy() { EndCalibration(); }

void dqNirbelChanPage::SetRange(int range) {
  if (range != range_) {
    WriteOutputs();  // While the range is still the one that the restore value belongs to.
    range_ = range;
    FillChannelList(outputs_.First(range), outputs_.Count(range));
  }
  if (sheet().range != range_) {
    sheet().range = range_;
    sheet().channel = channel_;
  }
}

// A code that cannot be read is none: the output gets mid-scale back.
void dqNirbelChanPage::ReadSelected() {
  const int channel = std::max(channel_, 0);
  const bool all = channel >= outputs_.All();
  // Set before the first access, so that an early return leaves mid-scale and not the code of the
  // previous output.
  restore_value_ = kMidScale;
  if (!WriteRegister(kSelect, all ? 0 : channel)) return;
  sys::Sleep(kReadBackWaitMs);
  const auto code = ReadRegister(kReadBack);
  // Neither 0 nor 0xFFFF is taken as a code, and "all" keeps mid-scale because one value must
  // serve several outputs.
  const bool valid = code && *code != 0 && *code != 0xFFFF;
  if (valid && !all) restore_value_ = *code;
}

bool dqNirbelChanPage::WriteOutputs() {
  // Before the first SetRange both members are kNone; the fallback is output 0 on the voltage
  // range.
  return PutBackOutputs(std::max(channel_, 0),
                        range_ == kNone ? NirbelOutputs::kVoltageRange : range_, restore_value_);
}

void dqNirbelChanPage::FillChannelList(int first, int count) {
  const ui::DropList list = List(kChannelList);
  if (list.Count() == count + 1 && list.ItemData(0) == first) return;
  list.Clear();
  for (int channel = first; channel < first + count; ++channel) {
    list.Add(std::to_string(channel), channel);
  }
  // With 8 voltage and 4 current outputs, the current list runs from 8 to 11 and "all" carries 12,
  // which is no output's number.
  list.Add("all", outputs_.All());
  list.Select(0);
  // Not SelectChannel: range_ is new by now while channel_ is still old, and a write would pair
  // the two wrongly.
  TakeChannel(list.ItemData(0));
}

void dqNirbelChanPage::SelectChannel(int channel) {
  // Comes first, while channel_ and restore_value_ still describe the previous output.
  WriteOutputs();
  TakeChannel(channel);
}

void dqNirbelChanPage::TakeChannel(int channel) {
  const ui::DropList list = List(kChannelList);
  for (int i = 0; i < list.Count(); ++i) {
    if (list.ItemData(i) == channel) list.Select(i);
  }
  // Taken from the list, so a channel that is not listed leaves the current selection in force.
  channel_ = list.ItemData(list.Selection());
  ShowLeads();
  sheet().channel = channel_;
  ReadSelected();
}

void dqNirbelChanPage::ShowLeads() const {
  const std::string meter = range_ == NirbelOutputs::kCurrentRange ? "Ameter" : "Voltmeter";
  const std::string output = channel_ < outputs_.All()
                                 ? PinText(kFirstOutputSignal + channel_)
                                 : "all channels through resistive averaging circuit.";
  Item(kNegativeLead)
      .SetText("Connect the negative(-) lead of the Digital " + meter + " to " +
               PinText(kGroundSignal));
  Item(kPositiveLead)
      .SetText("Connect the positive(+) lead of the Digital " + meter + " to " + output);
}

std::string dqNirbelChanPage::PinText(unsigned signal) const {
  const dqTestConnector& connector = *node_->TestConnector();
  const int pin = connector.FindPinNum(signal, kConnectorGroup);
  return sys::Format("%s (pin#%d).", connector.FindPinName(pin), pin);
}

// Should the outputs or the closing pulse fail, the trims set for them are in doubt, and the board
// gets back what it held, even after OK. The user is told which trims that undid.
void dqNirbelChanPage::EndCalibration() {
  WhileClosing(true);
  bool ended = WriteOutputs();
  // Stops at the first word that fails, and sends none if the outputs could not be put back.
  for (const std::uint16_t word : kClosingPulse) ended = ended && WriteRegister(kControl, word);
  if (ended || Sheet() == nullptr) return;
  // The slider pages forget their moved trims as they put them back, so a second call names none
  // again.
  std::vector<std::string> put_back = sheet().PutBackTrims();
  if (put_back.empty()) return;
  for (std::string& trim : put_back) trim.insert(0, "the ");
  std::string text =
      ListText(put_back) + (put_back.size() == 1 ? " was put back." : " were put back.");
  text.front() = 'T';
  ui::ShowMessage(text);
}

bool dqNirbelQChanPage::OnInitDialog() {
  dqNirbelChanPage::OnInitDialog();
  UseSheetFont({kCurrentButton, kVoltageButton, kTypeStepNumber, kTypeStep});
  return true;
}

void dqNirbelQChanPage::SetRange(int range) {
  Item(range == NirbelOutputs::kCurrentRange ? kCurrentButton : kVoltageButton).SetChecked(true);
  dqNirbelChanPage::SetRange(range);
}

void dqNirbelQChanPage::OnClicked(int id) {
  if (id != kVoltageButton && id != kCurrentButton) return;
  SetRange(Item(kCurrentButton).Checked() ? NirbelOutputs::kCurrentRange
                                          : NirbelOutputs::kVoltageRange);
  // A trim's command depends on the output type, so the slider pages must read again after a
  // change of type.
  sheet().ReadTrimValues();
}
