#pragma once

#include <cstdint>

// The 16-bit registers of the Vemrin and Jovark boards, by their offset from base address 2.
namespace daq {

constexpr std::uint32_t kStatus = 0x00;
constexpr std::uint32_t kHardwareConfig = 0x02;
constexpr std::uint32_t kMemorySize = 0x04;
constexpr std::uint32_t kControl0 = 0x10;
constexpr std::uint32_t kControl1 = 0x12;
// The source multiplexer and the serial lines of the trim chips.
constexpr std::uint32_t kCalibration = 0x14;
constexpr std::uint32_t kDividerLow = 0x16;
constexpr std::uint32_t kDividerHigh = 0x18;
constexpr std::uint32_t kCountLow = 0x1E;
constexpr std::uint32_t kCountHigh = 0x20;
constexpr std::uint32_t kStart = 0x22;
constexpr std::uint32_t kQueueClear = 0x26;
constexpr std::uint32_t kADControl = 0x28;
constexpr std::uint32_t kADClear = 0x2A;
constexpr std::uint32_t kQueueEnd = 0x2C;
constexpr std::uint32_t kDACControl = 0x52;
constexpr std::uint32_t kDACClear = 0x66;
constexpr std::uint32_t kDACData0 = 0x70;
constexpr std::uint32_t kDACData1 = 0x72;
constexpr std::uint32_t kADData = 0x200;

// In kControl0.
constexpr std::uint16_t kSoftwareTriggered = 0x1015;
constexpr std::uint16_t kArmed = 0x8000 | kSoftwareTriggered;
// In kControl1.
constexpr std::uint16_t kIdle = 0x01;
constexpr std::uint16_t kStopped = 0x11;
constexpr std::uint16_t kGateOpen = 0x40;
// In kCalibration.
constexpr int kSourceShift = 3;
constexpr std::uint32_t kSerialDataBit = 7;
constexpr std::uint16_t kSerialClock = 0x100;
// In kADControl.
constexpr int kGainShift = 8;
constexpr int kUnipolarShift = 11;

}  // namespace daq
