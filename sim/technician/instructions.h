#pragma once

#include <optional>
#include <string>

#include "sim/bench.h"

// What a technician makes of the wording on a page.
namespace sim {

// The first group of the first match of a regular expression, whatever the case of the letters.
std::optional<std::string> Find(const std::string& text, const char* pattern);

// Connects the source as the text says: the printed value to the printed pins. Returns whether it
// said so.
bool ApplyAsTold(const std::string& text, Bench& bench);

}  // namespace sim
