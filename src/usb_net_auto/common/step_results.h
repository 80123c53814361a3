#pragma once

#include <cstdint>

// What a step of these engines can return, besides a CalReason or an error number of the device
// library.
constexpr std::int32_t kNoUsableReading = 1;  // Unsettled, lost, or giving no finite correction.
constexpr std::int32_t kScanTimedOut = 27;
constexpr std::int32_t kNoNegativeReference = 28;  // A range whose references hold none below 0 V.
constexpr std::int32_t kPromptDeclined = 0x200;

// Whether a result means that the user declined a prompt, which ends the run as a cancel.
constexpr bool IsDeclined(std::int32_t result) { return (result & ~0xFF) == kPromptDeclined; }
