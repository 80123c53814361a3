/*
 * Simulates a byte-wide memory behind a data and a control register. The last control code decides
 * whether a data write sets the low address byte, the high one or the byte to store, and a begin
 * code starts a timed access at that address. Writes to either register are dropped during an
 * access, so a caller must wait until ReadStatus gives 0.
 */
#include "sim/chips/amcc_nvram.h"

#include <bit>

namespace sim {
namespace {

constexpr std::uint8_t kLoadLowAddress = 0x80;
constexpr std::uint8_t kLoadHighAddress = 0xA0;
constexpr std::uint8_t kBeginWrite = 0xC0;
constexpr std::uint8_t kBeginRead = 0xE0;
constexpr std::uint8_t kBusy = 0x80;

constexpr std::chrono::microseconds kReadTime{400};
constexpr std::chrono::microseconds kWriteTime{5000};

}  // namespace

void AmccNvram::WriteData(std::uint8_t value) {
  if (access_.Busy()) return;
  if (control_ == kLoadLowAddress) {
    address_ = (address_ & 0xFF00) | value;
  } else if (control_ == kLoadHighAddress) {
    address_ = (address_ & 0x00FF) | value << 8;
  } else {
    data_ = value;
  }
}

void AmccNvram::WriteControl(std::uint8_t code) {
  if (access_.Busy()) return;
  control_ = code;
  const bool present = address_ < kBytes;
  // The byte is fetched at once, though the status stays busy for the read time. Addresses past
  // the end read 0xFF.
  if (code == kBeginRead && BeginAccess(kReadTime))
    data_ = present ? static_cast<std::uint8_t>(misread.Read(address_, bytes_[address_])) : 0xFF;
  if (code == kBeginWrite && BeginAccess(kWriteTime)) {
    misread.Wrote(address_);
    if (present && writes_enabled_ && !log.Loses(address_, bytes_[address_] != data_) &&
        !stuck_bytes_[address_]) {
      bytes_[address_] = data_;
    }
  }
}

std::uint8_t AmccNvram::ReadStatus() { return access_.Busy() ? kBusy : 0; }

void AmccNvram::SetFloat(unsigned address, float value) {
  // Low byte first: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (unsigned byte = 0; byte < sizeof bits; ++byte) {
    bytes_.at(address + byte) = static_cast<std::uint8_t>(bits >> 8 * byte);
  }
}

bool AmccNvram::BeginAccess(std::chrono::microseconds duration) {
  access_.Start(duration);
  // A negative count never sticks. A count of 2 lets two accesses through and sticks the third,
  // which then moves no data.
  if (accesses_left_ < 0 || accesses_left_-- > 0) return true;
  access_.Stick();
  return false;
}

}  // namespace sim
