#pragma once

#include <cstdint>

// From volts to converter counts. A converter of fewer than 16 bits counts as one of 12, and an
// unknown range as +/-5 V.

// Neither rounded nor limited.
double ExactCounts(unsigned bits, int range, double volts);
// Truncated, and at most the highest code. `volts` must be a number.
std::int32_t WholeCounts(unsigned bits, int range, double volts);

// The low 16 bits of a finite value, truncated toward zero.
std::uint16_t LowWord(double value);
