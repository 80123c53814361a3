#pragma once

#include <string>

class dqComponentNode;

// Window titles that tell the user which of several devices is being calibrated.

// "Board Calibration: NAME (serial# N)", of the Hobrin and the older USB devices.
std::string SerialTitle(const dqComponentNode& node);
// The same with the USB serial number: in decimal for a wireless device, in hexadecimal for a vox
// or a vo device.
std::string UsbSerialTitle(const dqComponentNode& node);
std::string HexUsbSerialTitle(const dqComponentNode& node);
// "Board Calibration: NAME (# MAC)"
std::string EthernetTitle(const dqComponentNode& node);
// "Board Calibration: NAME (ID)", or the MAC address of a device that has not been given an id.
std::string YostelTitle(const dqComponentNode& node);
// "Field Calibration: NAME (slot# N)" and "... (serial# N)"
std::string HaldenPCITitle(const dqComponentNode& node);
std::string HaldenUSBTitle(const dqComponentNode& node);
