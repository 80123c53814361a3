#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device_interface/component_node.h"
#include "platform/ui/window.h"

// The small dialogs that ask for a setting which the board's configuration does not hold. A result
// is valid once DoModal has returned kOk.

// One or more drop-down lists, each opening on its first item. OK with an empty list counts as
// Cancel, since there is nothing to hand out.
class ListDlg : public ui::Dialog {
 public:
  struct Entry {
    std::string text;
    std::int32_t value;
  };
  struct Choice {
    int control;
    std::vector<Entry> entries;
  };

  ListDlg(int template_id, std::vector<Choice> lists, ui::Window* parent);
  // The value of the entry chosen in a list.
  unsigned result(std::size_t list = 0) const { return results_.at(list); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::vector<Choice> lists_;
  std::vector<unsigned> results_;
};

// The analog-input ranges that the board's polarity setting allows.
class dqADRangeDlg : public ListDlg {
 public:
  // Reads the setting. One that cannot be read allows no range.
  dqADRangeDlg(int template_id, const dqComponentNode* node, ui::Window* parent);
  dqADRangeDlg(int template_id, const dqComponentNode* node, int setting, ui::Window* parent);

 protected:
  dqADRangeDlg(int template_id, std::vector<Entry> ranges, ui::Window* parent);
};

// The ranges that stand for the analog input's polarities.
class dqADRangeDlg2 : public dqADRangeDlg {
 public:
  dqADRangeDlg2(int template_id, const dqComponentNode* node, ui::Window* parent);
};

class dqADRangeMsgDlg : public dqADRangeDlg {
 public:
  dqADRangeMsgDlg(std::string message, int template_id, const dqComponentNode* node,
                  ui::Window* parent);
  dqADRangeMsgDlg(std::string message, int template_id, const dqComponentNode* node, int setting,
                  ui::Window* parent);

 protected:
  void DoDataExchange(ui::DataExchange& exchange) override;

 private:
  std::string message_;
};

class dqDACChanDlg : public ListDlg {
 public:
  dqDACChanDlg(unsigned channels, ui::Window* parent);
};

class dqDACChanRangeDlg : public ListDlg {
 public:
  dqDACChanRangeDlg(const dqComponentNode* node, unsigned channels, ui::Window* parent);
  unsigned channel() const { return result(0); }
  unsigned range() const { return result(1); }
};

class dqDACCalTypeDlg : public ListDlg {
 public:
  enum Type : unsigned { kUnipolar, kBipolar, kCurrentLoop };
  explicit dqDACCalTypeDlg(ui::Window* parent);
};

class dqInputSourceDlg : public ListDlg {
 public:
  enum Source : unsigned { kVoltageSource = 1, kCurrentSource = 2 };
  explicit dqInputSourceDlg(ui::Window* parent);
};

// The bank of an expansion board: 0 or 1.
class dqOskelChanDlg : public ListDlg {
 public:
  explicit dqOskelChanDlg(ui::Window* parent);
};

// The sample-and-hold channels that are fitted.
class dqSSHChanDlg : public ListDlg {
 public:
  dqSSHChanDlg(const dqComponentNode* node, unsigned channels, ui::Window* parent);
};

// 1 when an RTD is connected.
class dqRTDConfigDlg : public ui::Dialog {
 public:
  explicit dqRTDConfigDlg(ui::Window* parent);
  int result() const { return result_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int result_ = 0;
};

// 1 to calculate the software factors, 2 to display them, 3 to disable them.
class dqUlvaskACalOptsDlg : public ui::Dialog {
 public:
  explicit dqUlvaskACalOptsDlg(ui::Window* parent);
  unsigned result() const { return result_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  unsigned result_ = 0;
};

// An external reference in volts. Text that gives no finite number is 0.0.
class dqVExternDlg : public ui::Dialog {
 public:
  explicit dqVExternDlg(ui::Window* parent);
  float result() const;

 protected:
  void DoDataExchange(ui::DataExchange& exchange) override;

 private:
  std::string text_;
};
