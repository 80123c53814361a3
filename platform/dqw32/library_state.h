#pragma once

#include "device_interface/board.h"

// What the stand-in for the device library remembers for the whole process.
namespace dqw32 {

// The living board with this UserNum, or null. A new board takes the lowest number that is free.
dqBoard* FindBoard(int user_num);

// Whether the last call of dqErrHandling was (0, 0). False before the first.
bool ErrorHandlingIsOff();

}  // namespace dqw32
