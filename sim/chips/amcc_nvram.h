#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "sim/chips/busy_timer.h"
#include "sim/read_fault.h"
#include "sim/write_log.h"

namespace sim {

// The NVRAM of an AMCC S5933 controller, behind the top two bytes of its bus-master register.
//
// A control code says what the data register's next byte is, or starts a read or a write. Either
// keeps the controller busy for a while, during which it hears nothing. It comes erased.
class AmccNvram {
 public:
  static constexpr unsigned kBytes = 256;
  // From base address 0.
  static constexpr std::uint32_t kDataRegister = 0x3E;
  static constexpr std::uint32_t kControlRegister = 0x3F;

  void WriteData(std::uint8_t value);
  std::uint8_t ReadData() { return access_.Busy() ? 0xFF : data_; }
  void WriteControl(std::uint8_t code);
  std::uint8_t ReadStatus();
  // The memory's write-enable pin.
  void EnableWrites(bool enabled) { writes_enabled_ = enabled; }

  // The contents, for the factory and the judge. A float has its low byte at `address`.
  std::vector<std::uint8_t>& bytes() { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  void SetFloat(unsigned address, float value);

  // Faults. A protected or stuck byte keeps what it holds.
  void WriteProtect() { stuck_bytes_.set(); }
  void StickByte(unsigned address) { stuck_bytes_.set(address); }
  // After `accesses` more reads or writes, the next one never ends.
  void StickBusyAfter(int accesses) { accesses_left_ = accesses; }
  // Every write that the write-enable pin lets through, by the address of its byte.
  WriteLog log;
  ReadFault misread{8};

 private:
  // Returns whether the access will end.
  bool BeginAccess(std::chrono::microseconds duration);

  std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(kBytes, 0xFF);
  std::bitset<kBytes> stuck_bytes_;
  BusyTimer access_;
  int accesses_left_ = -1;
  bool writes_enabled_ = false;
  std::uint8_t control_ = 0;
  std::uint8_t data_ = 0;
  std::uint16_t address_ = 0;
};

}  // namespace sim
