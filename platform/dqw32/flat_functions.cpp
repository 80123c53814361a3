/*
 * Offers board operations as plain functions that take a board number and return an error code.
 * These go through Call, which looks the board up, lets some time pass and then runs the
 * operation; the two buffer functions need no board.
 */
#include <new>

#include "device_interface/board.h"
#include "device_interface/device_library.h"
#include "platform/dqw32/library_state.h"

namespace {

// Every call takes time, so that a loop that polls without sleeping sees the virtual clock move.
constexpr std::uint32_t kCallMicroseconds = 10;

// Runs one of the board's operations and returns its error number.
template <class Operation, class... Arguments>
int Call(int board_number, Operation operation, Arguments&... arguments) {
  dqBoard* board = dqw32::FindBoard(board_number);
  if (board == nullptr) return dq::kErrNoSuchBoard;
  board->Delay(kCallMicroseconds);
  // The arguments are passed on as references, so an operation can write its results into the
  // caller's variables.
  return (board->*operation)(arguments...).ErrNo();
}

}  // namespace

int dqGetConfig(int info_type, int board_number, int device, int item, int* value) {
  return Call(board_number, &dqBoard::GetConfig, info_type, device, item, value);
}

int dqSetConfig(int info_type, int board_number, int device, int item, int value) {
  return Call(board_number, &dqBoard::SetConfig, info_type, device, item, value);
}

int dqAInScan(int board_number, int low_channel, int high_channel, long count, long* rate,
              int range, std::uint16_t* buffer, int options) {
  return Call(board_number, &dqBoard::AInScan, low_channel, high_channel, count, rate, range,
              buffer, options);
}

int dqGetIOStatus(int board_number, short* status, long* count, long* index, int subsystem) {
  // These starting values are what the caller gets if the board is not found: an idle scan with no
  // samples.
  int state = dq::kScanIdle;
  unsigned long samples = 0;
  const int error =
      Call(board_number, &dqBoard::GetSubSystemStatus, subsystem, state, samples, *index);
  *status = static_cast<short>(state);
  *count = static_cast<long>(samples);
  return error;
}

int dqStopIOBackground(int board_number, int subsystem) {
  return Call(board_number, &dqBoard::StopSubSystemBackground, subsystem);
}

std::uint16_t* dqWinBufAlloc(long count) {
  // The samples start at zero. A count of 0 or less gives null, as does a lack of memory.
  return count > 0 ? new (std::nothrow) std::uint16_t[count]() : nullptr;
}

int dqWinBufFree(std::uint16_t* buffer) {
  // Matches the array new in dqWinBufAlloc; null is accepted.
  delete[] buffer;
  return dq::kNoError;
}
