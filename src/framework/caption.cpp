/*
 * Builds the window titles of the calibration dialogs from the board's name and place. Each longer
 * form adds a suffix to PlainCaption, and CaptionByBoardClass chooses among them.
 */
#include "framework/caption.h"

#include <cstdint>

#include "device_interface/board.h"
#include "device_interface/component_node.h"
#include "platform/system/text.h"

namespace {

constexpr int kPlainBoardClass = 0;
constexpr int kSocketCardClass = 1;
constexpr int kNoSlot = -1;

}  // namespace

std::string PlainCaption(const dqComponentNode& node) {
  return sys::Format("Board Calibration: %s", node.BoardName().c_str());
}

std::string SocketCaption(const dqComponentNode& node) {
  return PlainCaption(node) + sys::Format(" (slot %d)", node.Board()->SlotNum());
}

std::string BusCaption(const dqComponentNode& node, const char* dev_gap) {
  dqBoard& board = *node.Board();
  const int device = static_cast<std::uint8_t>(board.DevNum());
  // Only the low eight bits count. On bus 2, device 5 reads "(slot# 5)" whatever the slot; on bus
  // 0, slot 3 reads "(slot# 3)", and only a slot of -1 there falls back to "(dev# N)".
  const bool behind_bridge = static_cast<std::uint8_t>(board.BusNum()) != 0;
  if (!behind_bridge && board.SlotNum() == kNoSlot) {
    return PlainCaption(node) + dev_gap + sys::Format("(dev# %d)", device);
  }
  return PlainCaption(node) + sys::Format(" (slot# %d)", behind_bridge ? device : board.SlotNum());
}

std::string CaptionByBoardClass(const dqComponentNode& node) {
  switch (node.BoardClass()) {
    case kPlainBoardClass:
      return BusCaption(node);
    case kSocketCardClass:
      return SocketCaption(node);
    default:
      return PlainCaption(node);
  }
}
