#include "pci_auto/devices/trim_dacs.h"

#include <iterator>

namespace {

constexpr std::uint32_t kDac8800Load = 0x0100;
constexpr std::uint32_t kDac08Strobe = 0x0400;
constexpr std::uint32_t kDac8804Shift = 0x0100;
constexpr std::uint8_t kAd5315NoClear = 0x20;

}  // namespace

void dqPCIDAC8800::Write(std::uint8_t channel, std::uint8_t code) {
  controlBits = 0;
  WriteAddress(channel);
  WriteData(code);
  Load();
}

void dqPCIDAC8800::Load() {
  WriteControl(kDac8800Load);
  WriteControl(0);
}

void dqPCIDAC08::Write(std::uint8_t code) {
  Strobe();
  controlBits = 0;
  WriteBit(code);
}

void dqPCIDAC08::Strobe() { WriteControl(kDac08Strobe); }

void dqPCIDAC8800XY::Write(std::uint8_t channel, std::uint8_t code) {
  WriteAddress(channel);
  WriteData(code);
  controlBits = selectLow;
  Select();
  Deselect();
}

dqPCIDAC8804::dqPCIDAC8804(dqCalDevHelper* helper, std::uint16_t select_pattern,
                           std::uint16_t deselect_pattern, std::uint32_t control_register,
                           std::uint32_t data_register, std::uint32_t data_bit_position)
    : dqPCIDAC8800XY(helper, select_pattern, deselect_pattern, control_register, data_register,
                     data_bit_position) {
  addressBits = 4;
  dataPattern = select_pattern | kDac8804Shift;
}

void dqPCIDAC8804::Write(std::uint8_t channel, std::uint8_t code) {
  controlBits = selectLow;
  Select();
  WriteAddress(channel);
  WriteData(code);
  Deselect();
}

void dqPCIREFDAC::Write(std::uint16_t value) {
  Select();
  SendValue(value);
  Deselect();
}

void dqPCIREFDAC::SendValue(std::uint16_t value) { SerialOut(value, 2 * dataBits); }

dqMAX515::dqMAX515(dqCalDevHelper* helper, std::uint16_t select_pattern,
                   std::uint16_t deselect_pattern, std::uint32_t control_register,
                   std::uint32_t data_register)
    : dqPCIREFDAC(helper, select_pattern, deselect_pattern, control_register, data_register) {
  dataBits = 12;
}

void dqMAX515::SendValue(std::uint16_t value) { SerialOut((value & 0x3FF) << 2, dataBits); }

void dqAD5315::Write(std::uint8_t select_mask, std::uint32_t code) {
  const std::uint8_t bytes[] = {select_mask,
                                static_cast<std::uint8_t>(kAd5315NoClear | (code >> 6 & 0x0F)),
                                static_cast<std::uint8_t>(code << 2)};
  bus_->Write(bus_address_, bytes, std::size(bytes));
}
