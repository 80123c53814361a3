#pragma once

#include <optional>
#include <string>

#include "sim/bench.h"

// What a technician makes of the wording on a page.
namespace sim {

// The first group of the first match of a regular expression, whatever the case of the letters.
std::optional<std::string> Find(const std::string& text, const char* pattern);

// Connects the source as the text says: the printed value to the printed pins, with wires to the
// further pins that are to be grounded.
void ApplyAsTold(const std::string& text, Bench& bench);

// Makes the shorts and the other connections that the text asks for.
void ConnectAsTold(const std::string& text, Bench& bench);

// Moves the switches and jumpers that the text names, where the board has them.
void SwitchAsTold(const std::string& text, Bench& bench);

struct MeterLeads {
  Unit unit;
  Pin plus;
  Pin minus;
};
// Where the text has an external meter connected, if anywhere.
std::optional<MeterLeads> MeterAsTold(const std::string& text);

// The figure that the text says to adjust for, in whatever unit it is printed.
std::optional<double> TargetAsTold(const std::string& text);

}  // namespace sim
