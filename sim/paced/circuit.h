#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/converter.h"

// The schematic of a Vemrin or Jovark board, as data.
namespace sim::paced {

constexpr int kOutputs = 2;

// A chip on the calibration register.
struct ChipWiring {
  enum class Part {
    kDac8800,  // Always shifts, and latches on its select pulse.
    kAd8804,   // Shifts while selected, and latches when released.
    kAd8402,   // Likewise.
  };

  Part part;
  std::uint16_t select;  // Its bit of the register.
};

// One channel of a chip, and where the device library finds its code.
struct Trim {
  enum class Byte { kLow, kHigh };

  int chip;
  std::array<int, kOutputs> channel;  // By output. The input uses the first.
  double counts_per_code;             // Positive where a higher code raises the reading.
  int word;                           // Counted from the range's first word.
  Byte byte;
};

// A flaw of the circuit, and the trims that are there to take it out.
struct Adjustment {
  enum class Moves {
    kOffset,
    kGain,            // In counts over the whole span. It turns about 0 V.
    kPreGainOffset,   // In counts of a 0.1 V span, and in proportion on the others.
    kUnipolarOffset,  // On unipolar ranges only.
  };

  Moves moves;
  std::vector<Trim> trims;  // The coarsest first.
};

struct Range {
  int control;  // What selects it in the control register.
  Span span;
  // Of its stored codes, by output. Ranges that share their codes share their flaws.
  std::array<int, kOutputs> first_word;
};

// The input, or either of the two outputs.
struct Path {
  int bits;
  std::vector<Range> ranges;
  std::vector<Adjustment> adjustments;
  double limit;  // In counts.
};

struct Reference {
  int source;
  int number;  // Under which its measured value is stored.
  double volts;
};

// The calibration multiplexer. An input that has nothing else on it floats at kFloatingVolts.
struct Multiplexer {
  static constexpr double kFloatingVolts = 0.0123;

  std::uint16_t enable;  // The bit above the source number, which starts at bit 3.
  int ground;
  std::array<int, kOutputs> outputs;
  std::vector<Reference> references;
};

struct Model {
  std::string name;
  std::vector<int> types;  // The first is the one on the shelf.
  bool is_jovark_ko = false;
  std::uint16_t daq_active = 0x200;
  Multiplexer multiplexer;
  std::vector<ChipWiring> chips;
  Path input;
  Path output;
};

// VemrinA to VemrinG, JovarkA, JovarkKe and JovarkKo.
std::vector<Model> Models();

}  // namespace sim::paced
