#pragma once

#include <cstdint>

#include "framework/result_texts.h"

// What the PCI engines' searches return besides the reasons that all calibrations share.

// The search ended well, but disturbed another trim. Never a failure: drivers try again, or go on.
constexpr std::int32_t kTryAgain = 1;
constexpr std::int32_t kDidNotConverge = 11;

// A step's result is the reason with the place above it.
constexpr std::int32_t ADFailure(std::int32_t reason, unsigned range) {
  return reason | static_cast<std::int32_t>(range << 8);
}

constexpr std::int32_t DACFailure(std::int32_t reason, unsigned channel, unsigned range) {
  return ADFailure(reason, channel << 2 | range);
}

// The reason for what one of an engine's stores returned.
constexpr std::int32_t StoreResult(int stored) { return stored != 0 ? kCalOk : kStoreFailed; }
