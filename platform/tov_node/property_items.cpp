// Stands in for the host's property library, TOV_PROP, of which only the combo-box item is used.

#include "device_interface/property_items.h"

#include <utility>

dqBoardComboBoxItem::dqBoardComboBoxItem(int resource_id, std::vector<DlgCtrlData> choices)
    : PropertyDlgItem(resource_id), choices_(std::move(choices)) {}

dqBoardComboBoxItem::~dqBoardComboBoxItem() = default;

int dqBoardComboBoxItem::getItemListSize() const { return static_cast<int>(choices_.size()); }
dqString dqBoardComboBoxItem::getItemText(int index) const {
  return choices_.at(index).getItemText();
}
int dqBoardComboBoxItem::getItemData(int index) const { return choices_.at(index).getItemData(); }
