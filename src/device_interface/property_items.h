#pragma once

#include <utility>
#include <vector>

#include "device_interface/dq_string.h"
#include "device_interface/export.h"

namespace dq {

// Ids of a node's property items.
constexpr int kADRangeProperty = 19968;
constexpr int kDACRangeProperty = 19969;
constexpr int kADPolarityProperty = 19970;
constexpr int kFirstSSHChannelProperty = 1400;  // Plus the channel; set when it is in use.

}  // namespace dq

// One control of the dialog in which the host has the user describe a board's switches.
class TOV_EXPORT PropertyDlgItem {
 public:
  explicit PropertyDlgItem(int resource_id) : resource_id_(resource_id) {}
  virtual ~PropertyDlgItem() = default;

  virtual bool IsSet() const { return false; }

  dqString& getWarning() { return warning_; }
  int getResourceID() const { return resource_id_; }
  int getCtrlType() const { return ctrl_type_; }
  int getSwitchCount() const { return switch_count_; }

 protected:
  dqString warning_;
  int resource_id_;
  int ctrl_type_ = 0;
  int switch_count_ = 0;
};

// One choice of a list: what the user reads, and the value it stands for.
class TOV_EXPORT DlgCtrlData {
 public:
  DlgCtrlData(dqString text, int data) : text_(std::move(text)), data_(data) {}

  dqString& getItemText() { return text_; }
  const dqString& getItemText() const { return text_; }
  int getItemData() const { return data_; }

 private:
  dqString text_;
  int data_;
};

// A drop-down list of the host's property library, TOV_PROP. An index must be below
// getItemListSize().
class TOV_EXPORT dqBoardComboBoxItem : public PropertyDlgItem {
 public:
  dqBoardComboBoxItem(int resource_id, std::vector<DlgCtrlData> choices);
  ~dqBoardComboBoxItem() override;

  virtual int CfgDevNum() const { return 0; }

  int getItemListSize() const;
  dqString getItemText(int index) const;
  int getItemData(int index) const;

 private:
  std::vector<DlgCtrlData> choices_;
};
