/*
 * Turns error codes into texts and remembers how error handling was set. Both dqErrResult and
 * dqGetErrMsg draw on one table through MessageFor, but for kNoError the former keeps an empty
 * message.
 */
#include <cstdio>
#include <string>

#include "device_interface/device_library.h"
#include "device_interface/err_result.h"
#include "platform/dqw32/library_state.h"

namespace {

struct Message {
  int code;
  const char* text;
};

constexpr Message kMessages[] = {
    {dq::kNoError, "No error."},
    {dq::kErrBadRange, "The board does not have this range."},
    {dq::kErrNotSupported, "The board does not support this operation."},
    {dq::kErrNotConfigurable, "This setting cannot be changed on the board."},
    {dq::kErrNoSuchBoard, "No board has this number."},
    {dq::kErrUnknownItem, "The board does not have this configuration item."},
    {dq::kErrBadChannel, "The board does not have this channel."},
    {dq::kErrNotResponding, "The board does not respond."},
    {dq::kErrScanFailed, "The scan lost samples."},
    {dq::kErrMemoryAccess, "The device's memory could not be read or written."},
    {dq::kErrSelfCalOffset, "The device could not calibrate its offset."},
    {dq::kErrSelfCalGain, "The device could not calibrate its gain."},
    {dq::kErrSelfCalReference, "The device's reference is out of tolerance."},
    {dq::kErrSelfCalStore, "The device could not store its calibration."},
};

std::string MessageFor(int code) {
  for (const Message& message : kMessages) {
    if (message.code == code) return message.text;
  }
  // A code outside the table still gets a text: 999 becomes "Device error 999."
  return "Device error " + std::to_string(code) + ".";
}

bool error_handling_off = false;

}  // namespace

// Qualified because a constructor cannot reach an override in a derived class.
dqErrResult::dqErrResult(int code) { dqErrResult::SetError(nullptr, code); }

void dqErrResult::SetError(const dqObject* /*source*/, int code) {
  err_no_ = code;
  message_ = code == dq::kNoError ? dqString() : MessageFor(code);
}

int dqGetErrMsg(int code, char* text) {
  // The caller's buffer must hold kErrMsgSize characters. A longer text is cut, and the result is
  // always terminated.
  std::snprintf(text, dq::kErrMsgSize, "%s", MessageFor(code).c_str());
  return dq::kNoError;
}

// The stand-in never prints or stops; it only remembers that it was told not to.
int dqErrHandling(int reporting, int stopping) {
  // Both arguments must be 0; a later call with any other pair clears the flag again.
  error_handling_off = reporting == 0 && stopping == 0;
  return dq::kNoError;
}

bool dqw32::ErrorHandlingIsOff() { return error_handling_off; }
