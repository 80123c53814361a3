#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "usb_net_auto/common/device_memory.h"

// The local time of a device's last calibration, as the device keeps it: year - 1900, month, day,
// hour, minute, second.
using CalTimeRecord = std::array<std::uint8_t, 6>;

// For a record that holds no time, such as one never written.
inline constexpr char kNoCalTimeText[] = "Not available.";
// For a record that the device did not deliver: whatever it holds is unknown.
inline constexpr char kUnreadCalTimeText[] = "Could not be read.";

// "Fri, Mar 05, 2010 (09:07 AM)", or kNoCalTimeText for anything but a time in 1970 to 2038.
std::string CalTimeText(const CalTimeRecord& record);

// The vox and vo devices move the record in one block. The others take a byte at a time, which
// also goes into the trace.
enum class CalTimeAccess { kBytewise, kBlock };

// The text of the stored record, or kUnreadCalTimeText where a read fails.
std::string ReadCalTimeRecord(const DeviceMemory& memory, int address, CalTimeAccess access);
// Stores the present time, up to the first write that fails, and reads it back as `access` reads.
// True when every byte holds.
bool WriteCalTimeRecord(const DeviceMemory& memory, int address, CalTimeAccess access);
