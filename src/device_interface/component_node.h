#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "device_interface/board.h"
#include "device_interface/board_tests.h"
#include "device_interface/cal_pot.h"
#include "device_interface/dq_string.h"
#include "device_interface/err_result.h"
#include "device_interface/export.h"
#include "device_interface/oskel.h"
#include "device_interface/property_items.h"

class dqComponentNode;

class TOV_EXPORT dqNodeErrResult : public dqErrResult {
 public:
  dqNodeErrResult() : dqNodeErrResult(0) {}
  explicit dqNodeErrResult(int code) : dqErrResult(code) {}
};

// The lists and links of a node. It owns what is in the lists. An index must be below its list's
// count.
class TOV_EXPORT dqNodeHandler {
 public:
  int BoardClass() const { return board_class_; }
  void SetBoardClass(int board_class) { board_class_ = board_class; }

  unsigned ConnPinCount() const { return pins_.size(); }
  dqConnectorPin* GetConnectorPin(unsigned index) const { return pins_[index].get(); }
  dqIOtest* GetCtrlRegTest(unsigned index) const { return control_tests_[index].get(); }
  dqIOtest* GetOutpRegTest(unsigned index) const { return output_tests_[index].get(); }
  dqIOtest* GetReadBkRegTest(unsigned index) const { return read_back_tests_[index].get(); }

  unsigned CalPotCount() const { return pots_.size(); }
  dqCalPot* GetCalPot(unsigned index) const;
  void AddCalPot(const dqCalPot& pot);

  unsigned PropertyCount() const;
  PropertyDlgItem* GetPropertyItem(unsigned index) const;
  // Null when the node has no such item.
  PropertyDlgItem* GetPropertyItemByID(int id) const;
  // Takes the place of an item with the same id.
  void AddPropertyItem(std::unique_ptr<PropertyDlgItem> item);

  dqComponentNode* Parent() const { return parent_; }
  void Parent(dqComponentNode* parent) { parent_ = parent; }
  dqComponentNode* SelectedChild() const { return selected_child_; }
  void SelectedChild(dqComponentNode* child) { selected_child_ = child; }

  dqNodeErrResult& ErrResult() { return err_; }
  void SetError(const dqObject* source, int code) { err_.SetError(source, code); }

 private:
  friend class dqComponentNode;

  template <class Item>
  using List = std::vector<std::unique_ptr<Item>>;

  int board_class_ = 0;
  List<dqConnectorPin> pins_;
  List<dqIOtest> control_tests_;
  List<dqIOtest> output_tests_;
  List<dqIOtest> read_back_tests_;
  List<dqCalPot> pots_;
  mutable unsigned selected_pot_ = 0;
  mutable unsigned board_image_ = 0;
  dqComponentNode* parent_ = nullptr;
  dqComponentNode* selected_child_ = nullptr;
  dqNodeErrResult err_;
  List<PropertyDlgItem> properties_;
};

// The host's description of one board.
//
// Calibration gets the node as a constant, yet chooses its flashing pot, its picture and its
// calibration frequency: those setters are const.
class TOV_EXPORT dqComponentNode {
 public:
  explicit dqComponentNode(dqString board_name = {}) : board_name_(std::move(board_name)) {}
  dqComponentNode(const dqComponentNode&) = delete;
  dqComponentNode& operator=(const dqComponentNode&) = delete;
  virtual ~dqComponentNode();

  virtual dqBoard* Board() const { return nullptr; }
  // Not null for an expansion board, whose Parent is then the node of the board that it feeds.
  virtual dqOskel* Oskel() const { return nullptr; }
  // Nonzero picks the second of two pictures of the same width.
  virtual int PictureVariant() const;
  // The number for the flat functions.
  virtual int BoardNumber() const;
  virtual int BoardType() const;
  // A board picture is known by its width.
  virtual void SetBoardImage(unsigned width) const { handler_.board_image_ = width; }

  // Connector pins, as the instructions name them.
  virtual const char* ADPlusPin() const { return "37"; }
  virtual const char* ADGndPin() const { return ""; }
  virtual const char* DACPlusPin(unsigned /*channel*/) const { return ""; }
  virtual const char* DACGndPin(unsigned /*channel*/) const { return ""; }

  // The points at which a range is trimmed.
  virtual double DACGainCalVoltage(int /*range*/) const { return 0.0; }
  virtual double DACOffsetCalVoltage(int /*range*/) const { return 0.0; }
  virtual double ADGainCalVoltage(int /*range*/) const { return 0.0; }
  virtual double ADOffsetCalVoltage(int /*range*/) const { return 0.0; }
  virtual std::uint16_t DACGainCount(unsigned /*channel*/) const { return 0; }
  virtual std::uint16_t DACOffsetCount(unsigned /*channel*/) const { return 0; }

  // Sets SelectedPot by the host's number for a pot, which need not be its index.
  virtual void SelectTrimPot(int number) const;
  // The highest code of the input converter.
  virtual unsigned MaxADCount() const;
  // The empty text for an unknown code.
  virtual const char* RangeText(int range) const;

  virtual dqMEM* Mem() const { return nullptr; }
  virtual int GetDIOChipCount() const { return 0; }
  virtual int GetID() const { return 0; }
  virtual int UsesMBusIO() const { return 0; }
  virtual int UsesMem() const { return 0; }
  virtual int UsesSSHBoard() const { return 0; }
  virtual int V10Support() const { return 0; }
  virtual int V12Support() const { return 0; }
  virtual int isMem() const { return 0; }
  virtual int isOskel() const { return 0; }

  const dqString& BoardName() const { return board_name_; }
  // 0 is a plain board.
  int BoardClass() const { return handler_.BoardClass(); }
  void SetBoardClass(int board_class) { handler_.SetBoardClass(board_class); }

  unsigned ConnPinCount() const { return handler_.ConnPinCount(); }
  dqConnectorPin* GetConnectorPin(unsigned index) const { return handler_.GetConnectorPin(index); }
  unsigned GetCRegCount() const { return handler_.control_tests_.size(); }
  dqIOtest* GetCtrlRegTest(unsigned index) const { return handler_.GetCtrlRegTest(index); }
  unsigned GetORegCount() const { return handler_.output_tests_.size(); }
  dqIOtest* GetOutpRegTest(unsigned index) const { return handler_.GetOutpRegTest(index); }
  unsigned GetRdBkRegCount() const { return handler_.read_back_tests_.size(); }
  dqIOtest* GetReadBkRegTest(unsigned index) const { return handler_.GetReadBkRegTest(index); }

  unsigned CalPotCount() const { return handler_.CalPotCount(); }
  dqCalPot* GetCalPot(unsigned index) const { return handler_.GetCalPot(index); }
  // The index of the pot that flashes. It may lie beyond the pots.
  unsigned SelectedPot() const { return handler_.selected_pot_; }
  void SelectedPot(unsigned index) const { handler_.selected_pot_ = index; }
  unsigned BoardImage() const { return handler_.board_image_; }

  unsigned PropertyCount() const { return handler_.PropertyCount(); }
  PropertyDlgItem* GetPropertyItem(unsigned index) const { return handler_.GetPropertyItem(index); }
  PropertyDlgItem* GetPropertyItemByID(int id) const { return handler_.GetPropertyItemByID(id); }

  dqComponentNode* Parent() const { return handler_.Parent(); }
  void Parent(dqComponentNode* parent) { handler_.Parent(parent); }
  dqComponentNode* SelectedChild() const { return handler_.SelectedChild(); }
  void SelectedChild(dqComponentNode* child) { handler_.SelectedChild(child); }
  dqNodeErrResult& ErrResult() { return handler_.ErrResult(); }

  int HasAnalogTest() const { return has_analog_test_; }
  int HasDigitalTest() const { return has_digital_test_; }
  int HasADCCal() const { return has_adc_cal_; }
  int HasDACCal() const { return has_dac_cal_; }
  int HasFWLoader() const { return has_fw_loader_; }
  int SharesIRQ() const { return shares_irq_; }
  std::uint8_t ApplicationsSupported() const { return applications_supported_; }

  // The conversion rate to calibrate at, in hertz (0 is none), and the rates on offer.
  int CalFreq() const { return cal_freq_; }
  void SetCalFreq(int hertz) const { cal_freq_ = hertz; }
  bool UsesCalFreq() const { return cal_freq_ > 0; }
  std::vector<int>& CalFreqList() { return cal_freq_list_; }
  const std::vector<int>& CalFreqList() const { return cal_freq_list_; }

  int DefaultDacTestRange() const { return default_dac_test_range_; }
  int DefaultTestCtrNum() const { return default_test_counter_; }
  int FixedDacRange() const { return fixed_dac_range_; }
  int FixedAdRange() const { return fixed_ad_range_; }
  int ExtPowerReq() const { return ext_power_req_; }
  int MultiChanMode() const { return multi_chan_mode_; }
  void SetMultiChanMode(int mode) { multi_chan_mode_ = mode; }
  int LoChan() const { return lo_chan_; }
  void SetLoChan(int channel) { lo_chan_ = channel; }
  int HiChan() const { return hi_chan_; }
  void SetHiChan(int channel) { hi_chan_ = channel; }

  // Not owned; may be null.
  dqTestConnector*& TestConnector() { return test_connector_; }
  dqTestConnector* TestConnector() const { return test_connector_; }

  // When set, an automatic run pauses after each step and waits for OK at its end.
  bool ShowCalibrationDialogs() const { return show_calibration_dialogs_; }
  void ShowCalibrationDialogs(bool show) { show_calibration_dialogs_ = show; }

 protected:
  dqString board_name_;
  dqNodeHandler handler_;
  int has_analog_test_ = 0;
  int has_digital_test_ = 0;
  int has_adc_cal_ = 0;
  int has_dac_cal_ = 0;
  int has_fw_loader_ = 0;
  int shares_irq_ = 0;
  std::uint8_t applications_supported_ = 0;
  mutable int cal_freq_ = 0;
  std::vector<int> cal_freq_list_;
  int default_dac_test_range_ = 0;
  int default_test_counter_ = 0;
  int fixed_dac_range_ = 0;
  int fixed_ad_range_ = 0;
  int ext_power_req_ = 0;
  int multi_chan_mode_ = 0;
  int lo_chan_ = 0;
  int hi_chan_ = 0;
  dqTestConnector* test_connector_ = nullptr;
  bool show_calibration_dialogs_ = false;
};
