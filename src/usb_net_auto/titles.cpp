/*
 * Builds window titles from a device's board name and one identifier, which differs by device
 * family. The functions keep no state. Apart from EthernetTitle they call through node.Board()
 * unchecked, so the node must have a board.
 */
#include "usb_net_auto/titles.h"

#include "device_interface/component_node.h"
#include "device_interface/net_boards.h"
#include "platform/system/text.h"

namespace {

constexpr char kSerialFormat[] = "Board Calibration: %s (serial# %d)";

// Gives an empty string where the board is absent or of another class, so an Ethernet title then
// ends in "(# )".
template <class Device>
dqString MacOf(const dqComponentNode& node) {
  const auto* device = dynamic_cast<const Device*>(node.Board());
  return device != nullptr ? device->MacStr() : dqString();
}

}  // namespace

std::string SerialTitle(const dqComponentNode& node) {
  return sys::Format(kSerialFormat, node.BoardName().c_str(), node.Board()->SerialNo());
}

std::string UsbSerialTitle(const dqComponentNode& node) {
  return sys::Format(kSerialFormat, node.BoardName().c_str(), node.Board()->UsbSerialNo());
}

std::string HexUsbSerialTitle(const dqComponentNode& node) {
  // The conversion %x takes an unsigned argument, hence the cast. A serial number of 255 appears
  // as "ff".
  return sys::Format("Board Calibration: %s (serial# %x)", node.BoardName().c_str(),
                     static_cast<unsigned>(node.Board()->UsbSerialNo()));
}

std::string EthernetTitle(const dqComponentNode& node) {
  return sys::Format("Board Calibration: %s (# %s)", node.BoardName().c_str(),
                     MacOf<voxNetBoard>(node).c_str());
}

std::string YostelTitle(const dqComponentNode& node) {
  constexpr int kIdSize = 64;
  const dqString mac = MacOf<yostel::voxYostelBoard>(node);
  // The extra zeroed byte keeps the id terminated even when all 64 characters are filled. An id
  // that stays empty selects the MAC address.
  char id[kIdSize + 1] = {};
  node.Board()->GetDeviceId(id, kIdSize);
  return sys::Format("Board Calibration: %s (%s)", node.BoardName().c_str(),
                     id[0] != '\0' ? id : mac.c_str());
}

std::string HaldenPCITitle(const dqComponentNode& node) {
  return sys::Format("Field Calibration: %s (slot# %d)", node.BoardName().c_str(),
                     node.Board()->SlotNum());
}

std::string HaldenUSBTitle(const dqComponentNode& node) {
  return sys::Format("Field Calibration: %s (serial# %d)", node.BoardName().c_str(),
                     node.Board()->GetMfgSerialNo(0));
}
