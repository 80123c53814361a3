#pragma once

#include <cstdint>

#include "device_interface/device_library.h"

// What a step of these engines can return, besides a CalReason or an error number of the device
// library.
constexpr std::int32_t kNoUsableReading = 1;  // Unsettled, lost, or giving no finite correction.
constexpr std::int32_t kScanTimedOut = 27;
// What a page says of a step whose scan stalled: no reading of it was taken, let alone converged.
inline constexpr char kScanIncompleteText[] = "A scan of the inputs did not complete in time.";
constexpr std::int32_t kNoNegativeReference = 28;  // A range whose references hold none below 0 V.
constexpr std::int32_t kPromptDeclined = 0x200;

// Whether a result means that the user declined a prompt, which ends the run as a cancel.
constexpr bool IsDeclined(std::int32_t result) { return (result & ~0xFF) == kPromptDeclined; }

// Whether the result of an engine that hands the device library's error numbers on as they are is
// one of them, whose own message then says what failed. The reasons above lie below them all.
constexpr bool IsDeviceError(std::int32_t result) {
  return result >= dq::kErrBadRange && !IsDeclined(result);
}
static_assert(kNoNegativeReference < dq::kErrBadRange);
