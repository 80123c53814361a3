#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "device_interface/board.h"
#include "device_interface/device_library.h"
#include "device_interface/dq_string.h"
#include "device_interface/export.h"

// The Ethernet and wireless devices. Two objects are equal when they stand for the same device.

using dqMacAddress = std::array<std::uint8_t, 6>;

// The connection to an Ethernet device, as far as it is configurable.
struct voxSocket {
  int read_attempts = 1;
  int write_attempts = 1;
};

class TOV_EXPORT voxNetBoard : public dqBoard {
 public:
  explicit voxNetBoard(int board_type = 0, const dqMacAddress& mac = {})
      : dqBoard(board_type), mac_(mac) {}

  // One command and its answer. Returns the number of bytes received: 2 for a whole `value`.
  virtual int Query(std::uint8_t command, std::uint8_t channel, std::uint8_t gain_code,
                    std::uint16_t& value, int time_out);
  // dqBoard's operations on dq::kDeviceMemory; true when every byte was moved.
  using dqBoard::MemRead, dqBoard::MemWrite;
  virtual bool MemRead(int address, std::uint8_t* bytes, int count);
  virtual bool MemWrite(int address, const std::uint8_t* bytes, int count);
  int MinMemAddr() const override { return memory_ranges_.front().start; }
  int MaxMemAddr() const override { return memory_ranges_.back().end; }

  virtual bool OpenDataSocket() { return false; }
  virtual int GetBlock(std::uint16_t* /*buffer*/, int /*count*/, int /*time_out*/) { return 0; }
  virtual void FlushInPipes() {}
  const dqErrResult& GetStatus(int& status, unsigned long& count, long& index) {
    return GetSubSystemStatus(dq::kAnalogInputSubsystem, status, count, index);
  }

  const dqMacAddress& DeviceMac() const { return mac_; }
  virtual dqString MacStr() const;
  bool operator==(const voxNetBoard& other) const { return mac_ == other.mac_; }

  bool DHCPEnabled() const { return dhcp_enabled_; }
  std::uint32_t DefaultIp() const { return default_ip_; }
  // Asks the device; 0 when it does not answer.
  virtual std::uint32_t GetCurrentIp();
  std::uint32_t CurrentIp() {
    if (current_ip_ == 0) current_ip_ = GetCurrentIp();
    return current_ip_;
  }
  bool ShuttingDown() const { return shutting_down_; }
  void ShuttingDown(bool shutting_down) { shutting_down_ = shutting_down; }
  int TimeOut() const { return time_out_; }
  void SetTimeOut(int time_out) { time_out_ = time_out; }

  int ReadAttempts() const { return socket_ ? socket_->read_attempts : 0; }
  int WriteAttempts() const { return socket_ ? socket_->write_attempts : 0; }
  void SetReadAttempts(int attempts) {
    if (attempts > 0 && socket_) socket_->read_attempts = attempts;
  }
  void SetWriteAttempts(int attempts) {
    if (attempts > 0 && socket_) socket_->write_attempts = attempts;
  }

 protected:
  std::unique_ptr<voxSocket> socket_;
  std::vector<dqMemoryRange> memory_ranges_{dqMemoryRange{}};  // Never empty.
  dqMacAddress mac_;
  bool dhcp_enabled_ = false;
  std::uint32_t default_ip_ = 0;
  std::uint32_t current_ip_ = 0;
  bool shutting_down_ = false;
  int time_out_ = 0;
};

namespace yostel {

struct NetworkSettings {
  static constexpr std::uint8_t kServerEnabled = 1 << 4;
  static constexpr std::uint8_t kDhcpEnabled = 1 << 5;

  std::uint32_t current_subnet_mask = 0;
  std::uint32_t current_gateway = 0;
  std::uint32_t default_ip = 0;
  std::uint32_t default_subnet_mask = 0;
  std::uint32_t default_gateway = 0;
  std::uint8_t flags = 0;
};

// An Ethernet device with a server of its own. A network setting is fetched while it is still 0;
// the queries that begin with Get always fetch.
class TOV_EXPORT voxYostelBoard : public dqBoard {
 public:
  voxYostelBoard() : voxYostelBoard(194) {}
  explicit voxYostelBoard(int board_type, int device_instance = -1, int cal_time_out = 50)
      : dqBoard(board_type) {
    SetDevInst(device_instance);
    SetCalTimeOut(cal_time_out);
  }

  void MAC(dqMacAddress& copy) const { copy = mac_; }
  virtual dqString MacStr() const;
  bool operator==(const voxYostelBoard& other) const { return mac_ == other.mac_; }

  int MinMemAddr() const override { return memory_ranges_.front().start; }
  int MaxMemAddr() const override { return memory_ranges_.front().end; }
  unsigned CalTimeStartAddr() const { return cal_time_address_; }

  // These two ask the device.
  virtual std::uint32_t GetCurrentIp();
  virtual const dqErrResult& GetNetworkConfig(NetworkSettings& settings);

  std::uint32_t CurrentIp() {
    if (current_ip_ == 0) current_ip_ = GetCurrentIp();
    return current_ip_;
  }
  std::uint32_t CurrentSubnetMask() { return Known(settings_->current_subnet_mask); }
  std::uint32_t CurrentGatewayIp() { return Known(settings_->current_gateway); }
  std::uint32_t DefaultIp() { return Known(settings_->default_ip); }
  std::uint32_t DefaultSubnetMask() { return Known(settings_->default_subnet_mask); }
  std::uint32_t DefaultGatewayIp() { return Known(settings_->default_gateway); }
  bool DHCPEnabled() const { return (settings_->flags & NetworkSettings::kDhcpEnabled) != 0; }
  std::uint32_t GetDefaultIp() { return Fetched().default_ip; }
  bool GetServerEnabled() { return (Fetched().flags & NetworkSettings::kServerEnabled) != 0; }
  bool GetDHCPEnabled() { return (Fetched().flags & NetworkSettings::kDhcpEnabled) != 0; }

  bool ShowLoginDialog() const { return show_login_dialog_; }
  void ShowLoginDialog(bool show) { show_login_dialog_ = show; }
  const char* UserName() const { return user_name_.c_str(); }
  const char* Password() const { return password_.c_str(); }

 protected:
  dqMacAddress mac_{};
  std::uint32_t current_ip_ = 0;
  std::vector<dqMemoryRange> memory_ranges_{dqMemoryRange{}};  // Never empty.
  unsigned cal_time_address_ = 0;
  std::unique_ptr<NetworkSettings> settings_ = std::make_unique<NetworkSettings>();
  bool show_login_dialog_ = false;
  dqString user_name_;
  dqString password_;

 private:
  const NetworkSettings& Fetched() {
    GetNetworkConfig(*settings_);
    return *settings_;
  }
  // `setting` is a member of the settings block, so a fetch fills it in.
  std::uint32_t Known(const std::uint32_t& setting) {
    if (setting == 0) Fetched();
    return setting;
  }
};

}  // namespace yostel

// A wireless device. It is local while it is plugged into the USB port.
class TOV_EXPORT voxRulvatBoard : public dqBoard {
 public:
  voxRulvatBoard() : voxRulvatBoard(181) {}
  explicit voxRulvatBoard(int board_type, int device_instance = -1, int cal_time_out = 50)
      : dqBoard(board_type) {
    SetDevInst(device_instance);
    SetCalTimeOut(cal_time_out);
  }

  bool Local() const { return local_; }
  int UsbSerialNo() const override { return usb_serial_no_; }
  int MinMemAddr() const override { return memory_ranges_.front().start; }
  int MaxMemAddr() const override { return memory_ranges_.front().end; }
  unsigned CalTimeStartAddr() const { return cal_time_address_; }
  bool operator==(const voxRulvatBoard& other) const { return usb_id_ == other.usb_id_; }

 protected:
  bool local_ = false;
  std::uint32_t usb_id_ = 0;
  int usb_serial_no_ = 0;
  std::vector<dqMemoryRange> memory_ranges_{dqMemoryRange{}};  // Never empty.
  unsigned cal_time_address_ = 0;
};

namespace bee {

// The USB radio through which the host reaches the wireless devices.
class TOV_EXPORT voxBeeBridge : public voxRulvatBoard {
 public:
  voxBeeBridge() : voxBeeBridge(181) {}
  explicit voxBeeBridge(int board_type, int device_instance = 0, int cal_time_out = 50)
      : voxRulvatBoard(board_type, device_instance, cal_time_out) {}

  using dqBoard::FirmwareVersion;
  std::uint16_t FirmwareVersion() const { return radio_.firmware_version; }

 protected:
  struct Radio {
    std::uint16_t firmware_version = 0;
  };

  Radio radio_;
};

}  // namespace bee
