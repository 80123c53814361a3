// The out-of-line members of the USB and network device classes.

#include "device_interface/converters.h"
#include "device_interface/net_boards.h"
#include "device_interface/usb_boards.h"
#include "platform/system/text.h"

namespace {

// Keeps the bytes in their stored order and pads each to two digits, so that 0x0A becomes "0A".
dqString MacText(const dqMacAddress& mac) {
  return sys::Format("%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                     mac[5]);
}

// Turns the byte count of the four-argument MemRead into success or failure; a short read is a
// failure. Taking a dqBoard& matters, as the three-argument overloads below would hide that
// function in their own classes.
bool ReadAll(dqBoard& board, int address, std::uint8_t* bytes, int count) {
  return board.MemRead(dq::kDeviceMemory, address, bytes, count) == count;
}

// A false does not mean that nothing was written, since a short count gives it too.
bool WriteAll(dqBoard& board, int address, const std::uint8_t* bytes, int count) {
  return board.MemWrite(dq::kDeviceMemory, address, bytes, count) == count;
}

// For a request to the network that only a real or a simulated device can answer.
int NoAnswer(dqBoard& board) {
  // The 0 returned is no answer in itself; the error recorded on the board tells it from a real
  // one.
  board.Fail(dq::kErrNotSupported);
  return 0;
}

}  // namespace

bool dqUSBBoard::MemRead(int address, std::uint8_t* bytes, int count) {
  return ReadAll(*this, address, bytes, count);
}

bool dqUSBBoard::MemWrite(int address, const std::uint8_t* bytes, int count) {
  return WriteAll(*this, address, bytes, count);
}

bool dqHobrinBoard::MemRead(int address, std::uint8_t* bytes, int count) {
  return ReadAll(*this, address, bytes, count);
}

bool dqHobrinBoard::MemWrite(int address, const std::uint8_t* bytes, int count) {
  return WriteAll(*this, address, bytes, count);
}

bool voxNetBoard::MemRead(int address, std::uint8_t* bytes, int count) {
  return ReadAll(*this, address, bytes, count);
}

bool voxNetBoard::MemWrite(int address, const std::uint8_t* bytes, int count) {
  return WriteAll(*this, address, bytes, count);
}

// The reference argument keeps the value it had.
int voxNetBoard::Query(std::uint8_t, std::uint8_t, std::uint8_t, std::uint16_t&, int) {
  return NoAnswer(*this);
}

dqString voxNetBoard::MacStr() const { return MacText(mac_); }
std::uint32_t voxNetBoard::GetCurrentIp() { return NoAnswer(*this); }

dqString yostel::voxYostelBoard::MacStr() const { return MacText(mac_); }
std::uint32_t yostel::voxYostelBoard::GetCurrentIp() { return NoAnswer(*this); }

const dqErrResult& yostel::voxYostelBoard::GetNetworkConfig(NetworkSettings&) {
  return Fail(dq::kErrNotSupported);
}

unsigned voAIUSB::GetChanInputMode(int channel) const {
  // A channel that does not exist reads as 0, the same as a channel whose mode is 0.
  return HasChannel(channel) ? input_modes_[channel] : 0;
}

void voAIUSB::SetChanInputMode(int channel, unsigned mode) {
  // Other channels are ignored without recording an error, which keeps the index within the array.
  if (HasChannel(channel)) input_modes_[channel] = mode;
}
