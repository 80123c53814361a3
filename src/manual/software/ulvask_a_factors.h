#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device_interface/board.h"
#include "device_interface/converters.h"

// The four factors with which the device library corrects the input of a UlvaskA-style board: the
// error at code 0, the code from which it is one count more, the codes between further such steps,
// and 1 if the steps go up.
namespace ulvask_a {

using Factors = std::array<long, 4>;
constexpr Factors kNoCorrection = {0x8000, 0x8000, 0x8000, 0x8000};

// The two voltages that the user applies.
constexpr double kLowVolts = -4.0625;
constexpr double kHighVolts = 1.5625;

// Nothing when one cannot be read: the board's Err() then says why.
std::optional<Factors> ReadFactors(dqBoard& board);
// All 0 when one cannot be read.
Factors GetFactors(dqBoard& board);
const dqErrResult& SetFactors(dqBoard& board, const Factors& factors);

// The board must be of this style.
inline dqAI_PCMCIA& Input(const dqBoard& board) { return static_cast<dqAI_PCMCIA&>(*board.AI()); }

// Whether the device library corrects the input, and whether it takes the board for calibrated: to
// be put back when new factors could not be set.
class InputState {
 public:
  explicit InputState(const dqBoard& board)
      : compensating_(Input(board).CompData()), calibrated_(Input(board).Calibrated()) {}
  void Restore(const dqBoard& board) const {
    Input(board).SetCompData(compensating_);
    Input(board).SetCalibrated(calibrated_);
  }

 private:
  int compensating_;
  int calibrated_;
};

}  // namespace ulvask_a

// Turns the readings of the two voltages into the board's factors. It takes them for readings of 12
// bits on the range of +/-5 V.
class dqPCMUlvaskACalAdjuster {
 public:
  explicit dqPCMUlvaskACalAdjuster(dqBoard* board) : board_(board) {}
  virtual ~dqPCMUlvaskACalAdjuster() = default;

  const dqErrResult& Adjust(const double readings[2]);

 private:
  dqBoard* board_;
};
