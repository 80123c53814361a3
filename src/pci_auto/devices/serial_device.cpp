#include "pci_auto/devices/serial_device.h"

namespace {

constexpr std::uint32_t kLineDelay = 10;
constexpr int kSerialInputBit = 7;

}  // namespace

void dqPCISERIALDEV::WriteData(std::uint8_t data) {
  SerialOut(data, dataBits);
  Delay(kLineDelay);
}

void dqPCISERIALDEV::Select() {
  WriteRegister(controlRegister, selectPattern | controlBits);
  Delay(kLineDelay);
}

void dqPCISERIALDEV::Deselect() {
  WriteRegister(controlRegister, deselectPattern | controlBits);
  Delay(kLineDelay);
}

void dqPCISERIALDEV::SerialOut(std::uint16_t value, int bits) {
  for (int bit = bits - 1; bit >= 0; --bit) {
    WriteRegister(dataRegister, (value >> bit & 1u) << dataBitPosition | dataPattern);
    Delay(kLineDelay);
  }
}

std::uint16_t dqPCISERIALDEV::SerialIn(int bits) {
  std::uint16_t value = 0;
  for (int bit = 0; bit < bits; ++bit) {
    value = value << 1 | (ReadRegister(dataRegister) >> kSerialInputBit & 1);
  }
  return value;
}

void dqPCISERIALDEV::SendAddress(std::uint32_t address) {
  SerialOut(address, addressBits);
  Delay(kLineDelay);
}
