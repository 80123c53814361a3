#pragma once

#include <cstdint>

#include "device_interface/board.h"
#include "device_interface/device_library.h"
#include "device_interface/export.h"

// The USB devices, a class to a generation. Two objects are equal when they stand for the same
// device. The short MemRead and MemWrite are dqBoard's on dq::kDeviceMemory, and true when every
// byte was moved.

// The older USB devices.
class TOV_EXPORT dqUSBBoard : public dqBoard {
 public:
  explicit dqUSBBoard(int board_type = 0, int serial_no = 0)
      : dqBoard(board_type), product_id_(board_type), serial_no_(serial_no) {}

  int SerialNo() const override { return serial_no_; }
  bool operator==(const dqUSBBoard& other) const {
    return product_id_ == other.product_id_ && serial_no_ == other.SerialNo();
  }

  using dqBoard::MemRead, dqBoard::MemWrite;
  virtual bool MemRead(int address, std::uint8_t* bytes, int count);
  virtual bool MemWrite(int address, const std::uint8_t* bytes, int count);
  const dqErrResult& GetStatus(int& status, unsigned long& count, long& index) {
    return GetSubSystemStatus(dq::kAnalogInputSubsystem, status, count, index);
  }

 protected:
  std::uint16_t product_id_;
  int serial_no_;
};

class TOV_EXPORT dqHobrinBoard : public dqBoard {
 public:
  explicit dqHobrinBoard(int board_type = 0, int serial_no = 0, unsigned cal_time_address = 0)
      : dqBoard(board_type),
        product_id_(board_type),
        device_serial_no_(serial_no),
        cal_time_address_(cal_time_address) {}

  int SerialNo() const override { return device_serial_no_; }
  int DeviceSerialNo() const { return device_serial_no_; }
  unsigned CalTimeStartAddr() const { return cal_time_address_; }
  virtual bool IsLogger() const { return false; }
  virtual bool HasAlarm() const { return false; }
  virtual int GetPortDirection() const { return -1; }
  bool operator==(const dqHobrinBoard& other) const {
    return product_id_ == other.product_id_ && SerialNo() == other.SerialNo();
  }

  using dqBoard::MemRead, dqBoard::MemWrite;
  virtual bool MemRead(int address, std::uint8_t* bytes, int count);
  virtual bool MemWrite(int address, const std::uint8_t* bytes, int count);
  const dqErrResult& GetStatus(int& status, unsigned long& count, long& index) {
    return GetSubSystemStatus(dq::kAnalogInputSubsystem, status, count, index);
  }

 protected:
  std::uint16_t product_id_;
  int device_serial_no_;
  unsigned cal_time_address_;
};

class TOV_EXPORT voUSBBoard : public dqBoard {
 public:
  explicit voUSBBoard(int board_type = 0, int serial_no = 0, unsigned cal_time_address = 0)
      : dqBoard(board_type), usb_serial_no_(serial_no), cal_time_address_(cal_time_address) {}

  dqRegisterObject* USBDevDriver() const { return usb_driver_; }
  int UsbSerialNo() const override { return usb_serial_no_; }
  unsigned CalTimeStartAddr() const { return cal_time_address_; }
  bool operator==(const voUSBBoard& other) const {
    return board_type_ == other.board_type_ && usb_serial_no_ == other.usb_serial_no_ &&
           unit_id_ == other.unit_id_;
  }

  const dqErrResult& GetStatus(int& status, unsigned long& count, long& index) {
    return GetSubSystemStatus(dq::kAnalogInputSubsystem, status, count, index);
  }

 protected:
  dqRegisterObject* usb_driver_ = nullptr;
  int usb_serial_no_;
  int unit_id_ = 0;
  unsigned cal_time_address_;
};

class TOV_EXPORT voxUSBBoard : public dqBoard {
 public:
  explicit voxUSBBoard(int board_type = 0, int serial_no = 0, unsigned cal_time_address = 0)
      : dqBoard(board_type), cal_time_address_(cal_time_address), usb_serial_no_(serial_no) {}

  unsigned CalTimeStartAddr() const { return cal_time_address_; }
  dqRegisterObject* USBDevDriver() const { return usb_driver_; }
  int UsbSerialNo() const override { return usb_serial_no_; }
  bool operator==(const voxUSBBoard& other) const {
    return board_type_ == other.board_type_ && usb_serial_no_ == other.usb_serial_no_;
  }

  const dqErrResult& GetStatus(int& status, unsigned long& count, long& index) {
    return GetSubSystemStatus(dq::kAnalogInputSubsystem, status, count, index);
  }

 protected:
  unsigned cal_time_address_;
  dqRegisterObject* usb_driver_ = nullptr;
  int usb_serial_no_;
};
