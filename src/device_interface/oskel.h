#pragma once

#include "device_interface/board.h"
#include "device_interface/dq_string.h"
#include "device_interface/export.h"
#include "device_interface/object.h"

// An expansion board. It multiplexes a bank of channels onto one input of its parent board, and a
// second bank, if it has one, onto another. The parent numbers the channels behind its input n
// from (n + 1) * 16.
class TOV_EXPORT dqOskel : public dqObject {
 public:
  static constexpr int kNoChannel = -1;
  static constexpr int kBankSize = 16;

  explicit dqOskel(int type = 0, int mux_channel = 0, int second_mux_channel = kNoChannel)
      : type_(type), mux_channel_(mux_channel), second_mux_channel_(second_mux_channel) {}

  // The parent's inputs that carry the first and the second bank.
  virtual int MuxADChan() const { return mux_channel_; }
  virtual int MuxADChan2() const { return second_mux_channel_; }
  virtual int NumChans() const { return kBankSize; }
  // The number of banks.
  virtual int NumRanges() const { return 1; }
  virtual int MinChan(unsigned /*bank*/) const { return (MuxADChan() + 1) * kBankSize; }
  virtual int MaxChan(unsigned bank) const { return MinChan(bank) - 1 + NumChans(); }

  // The parent's inputs that carry the cold-junction sensor and the excitation voltage.
  virtual int CJCChan() const { return kNoChannel; }
  virtual int CJCChan(unsigned /*bank*/) const { return CJCChan(); }
  virtual void SetCJCChan(unsigned /*bank*/, unsigned /*channel*/) {}
  virtual int VExcChan() const { return kNoChannel; }
  virtual void SetVExcChan(unsigned /*channel*/) {}

  virtual int isOskel() const { return 1; }
  virtual int OverrunOccured() const { return 0; }
  virtual int BaseResistance() const { return 1; }
  virtual void SetBaseResistance(unsigned /*bank*/, unsigned /*channel*/, unsigned /*ohms*/) {}
  virtual int ChGain() const { return 1; }
  virtual void SetChGain(unsigned /*bank*/, unsigned /*channel*/, unsigned /*gain*/) {}
  virtual int Gain() const { return 1; }
  virtual void SetGain(unsigned /*bank*/, unsigned /*channel*/, unsigned /*gain*/) {}
  virtual int ChanConfig() const { return 1; }
  virtual void SetChanConfig(unsigned /*channel*/, unsigned /*wiring*/) {}
  virtual int SensorType() const { return 2; }
  virtual void SetSensorType(unsigned /*bank*/, unsigned /*channel*/, unsigned /*type*/) {}

  int TotalCount() const { return total_count_; }
  int CurrentCount() const { return current_count_; }
  int GetOskelType() const { return type_; }
  int GetOskelNumber() const { return number_; }
  void SetOskelNumber(int number) { number_ = number; }
  int BoardUserNum() const { return board_user_num_; }
  void SetBoardUserNum(int number) { board_user_num_ = number; }
  int DevNum() const { return dev_num_; }
  void SetDevNum(int number) { dev_num_ = number; }
  int MaxADChan() const { return max_ad_chan_; }
  void SetMaxADChan(int channel) { max_ad_chan_ = channel; }
  const char* GetOskelName() const { return name_.c_str(); }
  dqBoard* ParentBoard() const { return parent_board_; }
  void ParentBoard(dqBoard* board) { parent_board_ = board; }
  int ArchiveReadError() const override { return archive_read_error_; }

 protected:
  int total_count_ = 0;
  int current_count_ = 0;
  int type_;
  int number_ = 0;
  int board_user_num_ = 0;
  int dev_num_ = 0;
  int max_ad_chan_ = 0;
  dqString name_;
  dqBoard* parent_board_ = nullptr;
  int archive_read_error_ = 0;
  int mux_channel_;
  int second_mux_channel_;
};

// The expansion boards of one parent board.
class TOV_EXPORT dqOskelList : public dqObject {
 public:
  int Size() const { return size_; }

 protected:
  int size_ = 0;
};

// A memory board, which also hangs on a parent board. Its one number goes by two names.
class TOV_EXPORT dqMEM : public dqObject {
 public:
  int GetMemType() const { return type_; }
  int GetMemNumber() const { return number_; }
  void SetMemNumber(int number) { number_ = number; }
  int BoardUserNum() const { return number_; }
  void SetBoardUserNum(int number) { number_ = number; }
  const char* GetMemName() const { return name_.c_str(); }
  dqBoard* ParentBoard() const { return parent_board_; }
  void ParentBoard(dqBoard* board) { parent_board_ = board; }

 protected:
  int type_ = 0;
  int number_ = 0;
  dqString name_;
  dqBoard* parent_board_ = nullptr;
};
