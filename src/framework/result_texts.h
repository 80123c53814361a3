#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Why a step of an automatic calibration failed: the low byte of its result. The bytes above tell
// where. Which end of a trim gives which reason of a pair depends on how the trim is wired.
enum CalReason : std::int32_t {
  kCalOk = 0,
  kMaxBipolarOffset = 2,
  kMinBipolarOffset = 3,
  kMaxBipolarGain = 4,
  kMinBipolarGain = 5,
  kMaxUnipolarOffset = 6,
  kMinUnipolarOffset = 7,
  kMaxUnipolarGain = 8,
  kMinUnipolarGain = 9,
  kStoreFailed = 10,
  // A stored reference voltage that the model's run cannot take: where no sound board holds one, or
  // where the run could not measure against it. The run stores nothing.
  kImplausibleReference = 13,
};

inline constexpr char kSuccessText[] =
    "Calibration Complete...\n\n"
    "All programs that use the Kestrel Library "
    "will now automatically apply the calibration.";
inline constexpr char kIncompleteText[] = "Calibration Incomplete...";
inline constexpr char kNoConvergenceText[] = "Cal did not converge!";
// Of a device whose stored references or calibration memory could not be read.
inline constexpr char kReadFailedText[] = "Error in reading from EEPROM memory.";

// The text for a result's low byte. Any reason without one of its own did not converge.
const char* FailureText(std::int32_t result);

// What the user is told of an undo that failed: the device library's message, then a sentence that
// `what` could not be put back, and what `stays` as it was left. The words "could not be put back"
// are in every such message.
// "a", "a and b", "a, b and c".
std::string ListText(const std::vector<std::string>& items);

std::string NotPutBackText(const std::string& device_message, const std::string& what,
                           const std::string& stays);
