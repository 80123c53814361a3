#pragma once

#include <cstdint>

#include "device_interface/board.h"
#include "device_interface/device_library.h"
#include "device_interface/export.h"

// A board of the halden brand. It calibrates itself, through dqAI::Calibrate.
class TOV_EXPORT haldenBoard : public dqBoard {
 public:
  explicit haldenBoard(int board_type = 0, int mfg_serial_no = 0)
      : dqBoard(board_type), mfg_serial_no_(mfg_serial_no) {}

  using dqBoard::GetMfgSerialNo;
  int GetMfgSerialNo(unsigned /*index*/) const override { return mfg_serial_no_; }

  int ADCPacerShared() const override { return 1; }
  int DACPacerShared() const override { return 1; }
  int ADCPacerOut() const override { return adc_pacer_out_; }
  int DACPacerOut() const override { return dac_pacer_out_; }
  int EnableADCPacerOut(int on) override {
    adc_pacer_out_ = on;
    return Err().ErrNo();
  }
  int EnableDACPacerOut(int on) override {
    dac_pacer_out_ = on;
    return Err().ErrNo();
  }

  int CalTableType() const override { return cal_table_type_; }
  int OskelBoardDetected() const { return oskel_detected_; }
  void SetOskelBoardDetected(int detected) { oskel_detected_ = detected; }
  virtual void RedetectOskelBoard() {}
  int GetDacTransferPrimeCount() const { return dac_transfer_prime_count_; }
  void SetDacTransferPrimeCount(int count) { dac_transfer_prime_count_ = count; }
  double ADCMinRate() const { return adc_min_rate_; }
  void SetADCMinRate(double rate) { adc_min_rate_ = rate; }

  const dqErrResult& GetStatus(int& status, unsigned long& count, long& index) {
    return GetSubSystemStatus(dq::kAnalogInputSubsystem, status, count, index);
  }

 protected:
  int mfg_serial_no_;
  int adc_pacer_out_ = 0;
  int dac_pacer_out_ = 0;
  int cal_table_type_ = 0;
  int oskel_detected_ = 0;
  int dac_transfer_prime_count_ = 0;
  double adc_min_rate_ = 0.0;
};

class TOV_EXPORT haldenPCIBoard : public haldenBoard {
 public:
  explicit haldenPCIBoard(int board_type = 0, int slot = 0, std::uint8_t bus = 0)
      : haldenBoard(board_type), slot_(slot), bus_(bus) {}

  int SlotNum() const override { return slot_; }
  int BusNum() const override { return bus_; }
  bool operator==(const haldenPCIBoard& other) const {
    return board_type_ == other.board_type_ && SlotNum() == other.SlotNum() &&
           BusNum() == other.BusNum();
  }

 protected:
  int slot_;
  std::uint8_t bus_;
};

class TOV_EXPORT haldenUSBBoard : public haldenBoard {
 public:
  using haldenBoard::haldenBoard;

  bool operator==(const haldenUSBBoard& other) const {
    return board_type_ == other.board_type_ && GetMfgSerialNo(0) == other.GetMfgSerialNo(0);
  }
};
