#pragma once

#include "framework/configuration.h"

// With eight inputs a Fendril board is differential, and channel 0's low side must be grounded too.
constexpr int kDifferentialInputs = 8;

// The pins to ground on the 37-pin connector, as the instructions list them.
inline const char* GroundPins(int inputs) {
  return inputs == kDifferentialInputs ? "18 and 19" : "19";
}

// Nothing, after the device library's message, when the setting cannot be read.
inline std::optional<int> ConfiguredInputs(const dqComponentNode& node) {
  return ConfigItem(node, dq::kItemInputCount);
}
