#include "pci_auto/devices/nvram.h"

#include "platform/system/clock.h"

namespace {

// Two bytes of the bus-master control and status register.
constexpr std::uint32_t kDataRegister = 0x3E;
constexpr std::uint32_t kControlRegister = 0x3F;

constexpr std::uint8_t kInactive = 0x00;
constexpr std::uint8_t kLoadLowAddress = 0x80;
constexpr std::uint8_t kLoadHighAddress = 0xA0;
constexpr std::uint8_t kBeginWrite = 0xC0;
constexpr std::uint8_t kBeginRead = 0xE0;
constexpr std::uint8_t kBusy = 0x80;

constexpr std::uint32_t kBusyTimeoutMs = 1000;
constexpr std::uint64_t kStepsBetweenPolls = 1000;

}  // namespace

int dqPCIMCSR::Write(std::uint8_t value, std::uint32_t address) {
  if (!WaitReady()) return 1;
  SetAddress(address);
  WriteControl(kInactive);
  if (!WaitReady()) return 1;
  WriteDataByte(value);
  StartWrite();
  WaitReady();
  return 1;
}

std::uint8_t dqPCIMCSR::Read(std::uint32_t address) {
  if (failed_) return 0;
  SetAddress(address);
  if (!WaitReady()) return 0;
  StartRead();
  return WaitReady() ? ReadDataByte() : 0;
}

void dqPCIMCSR::SetAddress(std::uint32_t address) {
  WriteControl(kLoadLowAddress);
  WriteDataByte(static_cast<std::uint8_t>(address));
  WriteControl(kLoadHighAddress);
  WriteDataByte(static_cast<std::uint8_t>(address >> 8));
}

void dqPCIMCSR::WriteDataByte(std::uint8_t value) { board->Rout(base + kDataRegister, value); }

std::uint8_t dqPCIMCSR::ReadDataByte() { return board->Rin(base + kDataRegister); }

void dqPCIMCSR::StartWrite() { WriteControl(kBeginWrite); }

void dqPCIMCSR::StartRead() { WriteControl(kBeginRead); }

bool dqPCIMCSR::WaitReady() {
  if (failed_) return false;
  sys::Clock& clock = sys::Use<sys::Clock>();
  clock.Sleep(1);
  const std::uint32_t start = clock.TickCount();
  while (!failed_ && (board->Rin(base + kControlRegister) & kBusy) != 0) {
    failed_ = clock.TickCount() - start >= kBusyTimeoutMs;
    clock.Spin(kStepsBetweenPolls);
  }
  return !failed_;
}

void dqPCIMCSR::WriteControl(std::uint8_t code) { board->Rout(base + kControlRegister, code); }
