#include "pci_auto/devices/cal_mechanism.h"

namespace {

constexpr std::uint16_t kSerialData = 0x8000;
constexpr std::uint32_t kPotSelect = 0x0200;
constexpr int kSelectCodeShift = 11;
constexpr int kSelectFlagShift = 14;
constexpr std::uint32_t kAccessDelay = 1;

}  // namespace

void dqPCICalMechanism::ShiftOut(std::uint8_t value, int bits) {
  for (int bit = bits - 1; bit >= 0; --bit) WriteBit((value >> bit & 1) != 0 ? kSerialData : 0);
}

void dqPCICalMechanism::WriteAddress(std::uint8_t address) { ShiftOut(address, addressBits); }

void dqPCICalMechanism::WriteData(std::uint8_t data) { ShiftOut(data, dataBits); }

void dqPCICalMechanism::WriteRegister(std::uint32_t offset, std::uint16_t value) {
  devHelper->Outw(offset, value);
  Delay(kAccessDelay);
}

void dqPCICalMechanism::WriteBit(std::uint16_t bit) {
  const std::uint32_t select = selectHigh << kSelectFlagShift | selectLow << kSelectCodeShift;
  devHelper->OutwBase(static_cast<std::uint16_t>(select | controlBits | bit));
  Delay(kAccessDelay);
}

void dqPCICalMechanism::SelectDevice() { WriteControl(kPotSelect); }

void dqPCICalMechanism::ReleaseDevice() { WriteControl(0); }

void dqPCICalMechanism::WriteTrim(std::uint8_t address, std::uint8_t data) {
  SelectDevice();
  WriteAddress(address);
  WriteData(data);
  ReleaseDevice();
}

std::uint16_t dqPCICalMechanism::ReadRegister(std::uint32_t offset) {
  const std::uint16_t value = devHelper->Inw(offset);
  Delay(kAccessDelay);
  return value;
}

void dqPCICalMechanism::WriteControl(std::uint32_t bits) {
  controlBits = bits;
  WriteBit(0);
}
