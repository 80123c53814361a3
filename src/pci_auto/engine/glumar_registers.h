#pragma once

#include <cstdint>

// The registers of the Glumar boards, as offsets from their base addresses. All are 16 bits wide.
namespace glumar {

// Base address 1.
constexpr std::uint32_t kADControl = 2;  // Read, it is the status.
constexpr std::uint32_t kTrimRegister = 6;
constexpr std::uint32_t kDACControl = 8;

// Base address 2.
constexpr std::uint32_t kADData = 0;  // Written, it starts a conversion.
constexpr std::uint32_t kADClear = 2;

// Base address 4. Where the control word chooses the output, the second register clears the data.
constexpr std::uint32_t kDACData = 0;
constexpr std::uint32_t kSecondDACData = 2;
constexpr std::uint32_t kDACClear = 2;

constexpr std::uint16_t kEndOfConversion = 0x4000;

// The D/A control word's range bits: a pair for each of the two outputs.
constexpr std::uint16_t BothOutputRanges(std::uint8_t range) { return range << 10 | range << 8; }

}  // namespace glumar
