/*
 * Asks the user for single settings through small modal dialogs. Most of them only choose a
 * template, a control and a set of entries; ListDlg then fills the lists, selects the first item
 * of each and, on OK, stores the values behind the selected items. The entries are fixed, counted
 * up as channels, or taken from the node's property items and filtered. The dialogs that do not
 * use a list read a button, a group of radio buttons or a text field instead.
 */
#include "manual/dialogs/selection_dialogs.h"

#include <cmath>
#include <limits>
#include <utility>

#include "device_interface/property_items.h"
#include "framework/configuration.h"
#include "platform/system/text.h"
#include "resources/templates.h"

namespace {

using Entries = std::vector<ListDlg::Entry>;

constexpr int kChannelList = 1008;
constexpr int kRtdConnected = 1027;
constexpr int kFirstCalOption = 1033;

// Copies the texts and values of a combo box property. A property that is missing or of another
// kind gives no entries, and a dialog with such a list can only be cancelled.
Entries PropertyEntries(const dqComponentNode& node, int property) {
  Entries entries;
  auto* list = dynamic_cast<dqBoardComboBoxItem*>(node.GetPropertyItemByID(property));
  const int count = list != nullptr ? list->getItemListSize() : 0;
  entries.reserve(count);
  for (int i = 0; i < count; ++i) {
    entries.push_back(
        {list->getItemText(i).c_str(), static_cast<std::int32_t>(list->getItemData(i))});
  }
  return entries;
}

Entries AllowedInputRanges(const dqComponentNode& node, int setting) {
  Entries ranges = PropertyEntries(node, dq::kADRangeProperty);
  // Range codes 100 to 109 survive a unipolar-only setting and codes 0 to 11 a bipolar-only one;
  // any other setting keeps the whole list. Code 105, for example, is dropped when the board is
  // bipolar only.
  std::erase_if(ranges, [setting](const ListDlg::Entry& range) {
    if (setting == dq::kRangeUnipolarOnly) return range.value < 100 || range.value > 109;
    if (setting == dq::kRangeBipolarOnly) return range.value < 0 || range.value > 11;
    return false;
  });
  return ranges;
}

// A setting that cannot be read allows nothing.
Entries AllowedInputRanges(const dqComponentNode& node) {
  int error = dq::kNoError;
  const auto setting = ReadConfigItem(node, dq::kItemADRange, 0, dq::kBoardInfo, error);
  return setting ? AllowedInputRanges(node, *setting) : Entries();
}

Entries Channels(int count) {
  Entries channels;
  // The value is the channel number itself, so it stays right when entries are later removed from
  // the list.
  for (int i = 0; i < count; ++i) channels.push_back({sys::Format("Chan %d", i), i});
  return channels;
}

Entries FittedChannels(const dqComponentNode& node, int count) {
  Entries channels = Channels(count);
  // The channels' properties have consecutive numbers, so channel 3 is found three after the
  // first. A missing property counts as not fitted. With only channels 0 and 3 fitted, the second
  // item still yields 3.
  std::erase_if(channels, [&node](const ListDlg::Entry& channel) {
    PropertyDlgItem* fitted =
        node.GetPropertyItemByID(dq::kFirstSSHChannelProperty + channel.value);
    return fitted == nullptr || !fitted->IsSet();
  });
  return channels;
}

}  // namespace

// The size comes from the member, not from the parameter that has been moved from. This relies on
// lists_ being declared before results_.
ListDlg::ListDlg(int template_id, std::vector<Choice> lists, ui::Window* parent)
    : ui::Dialog(resources::Template(template_id), parent),
      lists_(std::move(lists)),
      results_(lists_.size()) {}

bool ListDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  for (const Choice& choice : lists_) {
    const ui::DropList list = List(choice.control);
    for (const Entry& entry : choice.entries) list.Add(entry.text, entry.value);
    list.Select(0);
  }
  // There must be at least one list, as front() on an empty vector is undefined. Returning false
  // tells the dialog framework that the focus has been placed already.
  Item(lists_.front().control).Focus();
  return false;
}

void ListDlg::OnOK() {
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    const ui::DropList list = List(lists_[i].control);
    // One list without a selection cancels the whole dialog, even if results of earlier lists have
    // been stored by then.
    if (list.Selection() < 0) return OnCancel();
    results_[i] = list.ItemData(list.Selection());
  }
  ui::Dialog::OnOK();
}

dqADRangeDlg::dqADRangeDlg(int template_id, const dqComponentNode* node, ui::Window* parent)
    : dqADRangeDlg(template_id, AllowedInputRanges(*node), parent) {}

// For a caller that has read the setting already and has dealt with a failure itself.
dqADRangeDlg::dqADRangeDlg(int template_id, const dqComponentNode* node, int setting,
                           ui::Window* parent)
    : dqADRangeDlg(template_id, AllowedInputRanges(*node, setting), parent) {}

// The public constructors end up here, with their entries already filtered, so that this class has
// one place that names the list's control.
dqADRangeDlg::dqADRangeDlg(int template_id, std::vector<Entry> ranges, ui::Window* parent)
    : ListDlg(template_id, {{1009, std::move(ranges)}}, parent) {}

// The polarity entries go in as they are: the board's range setting is neither read nor applied.
dqADRangeDlg2::dqADRangeDlg2(int template_id, const dqComponentNode* node, ui::Window* parent)
    : dqADRangeDlg(template_id, PropertyEntries(*node, dq::kADPolarityProperty), parent) {}

dqADRangeMsgDlg::dqADRangeMsgDlg(std::string message, int template_id, const dqComponentNode* node,
                                 ui::Window* parent)
    : dqADRangeDlg(template_id, node, parent), message_(std::move(message)) {}

dqADRangeMsgDlg::dqADRangeMsgDlg(std::string message, int template_id, const dqComponentNode* node,
                                 int setting, ui::Window* parent)
    : dqADRangeDlg(template_id, node, setting, parent), message_(std::move(message)) {}

void dqADRangeMsgDlg::DoDataExchange(ui::DataExchange& exchange) { exchange.Text(1051, message_); }

dqDACChanDlg::dqDACChanDlg(unsigned channels, ui::Window* parent)
    : ListDlg(148, {{kChannelList, Channels(channels)}}, parent) {}

// The order of the two lists matters, because channel() reads result 0 and range() reads result 1.
dqDACChanRangeDlg::dqDACChanRangeDlg(const dqComponentNode* node, unsigned channels,
                                     ui::Window* parent)
    : ListDlg(132,
              {{kChannelList, Channels(channels)},
               {1010, PropertyEntries(*node, dq::kDACRangeProperty)}},
              parent) {}

dqDACCalTypeDlg::dqDACCalTypeDlg(ui::Window* parent)
    : ListDlg(
          141,
          {{1019, {{"Unipolar", kUnipolar}, {"Bipolar", kBipolar}, {"4 to 20mA", kCurrentLoop}}}},
          parent) {}

dqInputSourceDlg::dqInputSourceDlg(ui::Window* parent)
    : ListDlg(139,
              {{1017,
                {{"mA input using voltage source", kVoltageSource},
                 {"mA input using current source", kCurrentSource}}}},
              parent) {}

// The value is the bank's index and not its first channel: "Chan 16 - 31" gives 1.
dqOskelChanDlg::dqOskelChanDlg(ui::Window* parent)
    : ListDlg(144, {{1025, {{"Chan 0 - 15", 0}, {"Chan 16 - 31", 1}}}}, parent) {}

dqSSHChanDlg::dqSSHChanDlg(const dqComponentNode* node, unsigned channels, ui::Window* parent)
    : ListDlg(133, {{1026, FittedChannels(*node, channels)}}, parent) {}

dqRTDConfigDlg::dqRTDConfigDlg(ui::Window* parent) : ui::Dialog(resources::Template(160), parent) {}

bool dqRTDConfigDlg::OnInitDialog() {
  const bool result = ui::Dialog::OnInitDialog();
  // Connected is the default, so OK without any change gives 1.
  Item(kRtdConnected).SetChecked(true);
  return result;
}

void dqRTDConfigDlg::OnOK() {
  result_ = Item(kRtdConnected).Checked();
  ui::Dialog::OnOK();
}

dqUlvaskACalOptsDlg::dqUlvaskACalOptsDlg(ui::Window* parent)
    : ui::Dialog(resources::Template(163), parent) {}

bool dqUlvaskACalOptsDlg::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  Item(kFirstCalOption).SetChecked(true);
  Item(kFirstCalOption).Focus();
  return false;
}

void dqUlvaskACalOptsDlg::OnOK() {
  // Radio gives the position of the checked button within its group, counted from 0, so one is
  // added to get the choice: the third button has position 2 and gives 3. If none is checked, the
  // -1 becomes 0, which is no valid choice.
  int checked = -1;
  ui::DataExchange(*this, ui::Transfer::kFromControls).Radio(kFirstCalOption, checked);
  result_ = checked + 1;
  ui::Dialog::OnOK();
}

dqVExternDlg::dqVExternDlg(ui::Window* parent) : ui::Dialog(resources::Template(140), parent) {}

void dqVExternDlg::DoDataExchange(ui::DataExchange& exchange) { exchange.Text(1018, text_); }

// The text is parsed anew at each call. The comparison is false for NaN as well as for infinity or
// 1e39, so all of these give 0.0, which a caller cannot tell from a typed zero.
float dqVExternDlg::result() const {
  const double volts = sys::ParseDecimal(text_);
  return std::abs(volts) <= std::numeric_limits<float>::max() ? static_cast<float>(volts) : 0.0F;
}
