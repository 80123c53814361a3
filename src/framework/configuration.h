#pragma once

#include "device_interface/component_node.h"
#include "device_interface/device_library.h"

// A configuration item of the node's board. One that cannot be read is 0.
inline int ConfigItem(const dqComponentNode& node, int item, int device = 0,
                      int info_type = dq::kBoardInfo) {
  int value = 0;
  dqGetConfig(info_type, node.BoardNumber(), device, item, &value);
  return value;
}
