#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "device_interface/dq_string.h"
#include "device_interface/export.h"

// What a node holds for the host's board tests. Calibration uses only the test connector.

namespace dq {

// Signals of a test connector.
constexpr unsigned kFirstOutputSignal = 400;  // Plus the output channel.
constexpr unsigned kAnalogGroundSignal = 801;

}  // namespace dq

struct dqConnectorPin {
  int number = 0;
  dqString name;
};

// Tells on which pin of the board's connector a signal comes out.
class TOV_EXPORT dqTestConnector {
 public:
  virtual ~dqTestConnector() = default;

  // 0 for a signal that has no pin.
  virtual int FindPinNum(unsigned /*signal*/, unsigned /*group*/) const { return 0; }
  virtual const char* FindPinName(int /*pin*/) const { return ""; }
  virtual const char* GroupLabel(int /*group*/) const { return ""; }
  virtual const char* Label(int /*index*/) const { return GroupLabel(0); }

  int UseConnGroup2() const { return use_group2_; }
  void SetUseConnGroup2(int use) { use_group2_ = use; }
  int FirstCounter() const { return first_counter_; }
  int FirstRelay() const { return first_relay_; }

 protected:
  int use_group2_ = 0;
  int first_counter_ = 0;
  int first_relay_ = 0;
};

// The test of one 16-bit register, with a verdict for each bit.
class TOV_EXPORT dqIOtest {
 public:
  dqIOtest(int register_number, int offset, int chip)
      : register_(register_number), offset_(offset), chip_(chip) {}

  int TestStatus() const { return status_; }
  void TestStatus(int status) { status_ = status; }
  int Bit(int index) const { return bits_[index]; }
  void Bit(int index, int value) { bits_[index] = value; }
  int Register() const { return register_; }
  std::uint16_t RegValue() const { return value_; }
  void RegValue(std::uint16_t value) { value_ = value; }
  int Offset() const { return offset_; }
  int Chip() const { return chip_; }

 private:
  int status_ = 0;
  std::array<int, 16> bits_{};
  int register_;
  std::uint16_t value_ = 0;
  int offset_;
  int chip_;
};

// One choice of a list in a test dialog.
class TOV_EXPORT dqTestListData {
 public:
  dqTestListData(dqString text, int data) : text_(std::move(text)), data_(data) {}

  dqString& getItemText() { return text_; }
  int getItemData() const { return data_; }

 private:
  dqString text_;
  int data_;
};
