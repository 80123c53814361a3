#pragma once

#include <optional>
#include <string>

#include "device_interface/component_node.h"
#include "device_interface/device_library.h"

// The configuration items that steer a calibration: its ranges, its wiring, a parent board's
// settings. An item that cannot be read is no value at all: taken as 0, it would have the user trim
// the board on the +/-5 V range, whatever it is set to.

// A configuration item of the node's board. Nothing when it cannot be read; `error` then holds the
// device library's error number.
std::optional<int> ReadConfigItem(const dqComponentNode& node, int item, int device, int info_type,
                                  int& error);

// The same, for a method before its sheet opens: an item that cannot be read gives nothing, after a
// message box with the device library's message.
std::optional<int> ConfigItem(const dqComponentNode& node, int item, int device = 0,
                              int info_type = dq::kBoardInfo);

// The device library's message for an error number.
std::string DeviceMessage(int error);
// What a read gave, or nothing after a message box with the device library's message for `error`.
std::optional<int> ShownUnlessRead(std::optional<int> value, int error);
