#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device_interface/device_library.h"
#include "device_interface/oskel.h"
#include "sim/board.h"
#include "sim/converter.h"

// A trim-pot board as its schematic describes it: which pins carry each signal, and which pots move
// it.
namespace sim::schematic {

enum class Moves {
  kOffset,
  kCoarseOffset,     // Ten times as much.
  kAmplifierOffset,  // Ahead of the programmable gain, so it shows most on the narrowest range.
  kGain,
};
enum class On { kAnyRange, kBipolarRanges, kUnipolarRanges };

// One pot's hold on one signal. A pot may move several.
struct Trim {
  int pot;  // The number that the node knows it under. It lists the pots in that order.
  Moves moves;
  On on = On::kAnyRange;
};

// The point of the range that a gain pot leaves where it is.
enum class Pivot { kLowEnd, kMidScale, kZeroVolts };

// A way to feed an input. It floats unless all of `grounds` are grounded.
struct Hookup {
  Pin plus;
  std::vector<Pin> grounds;
};

using Switches = std::map<std::string, int>;

struct Input {
  std::string name = "A/D";
  int channel = 0;                   // As the converter numbers it.
  std::vector<Hookup> hookups = {};  // None for a sensor that needs no wiring.
  std::vector<Trim> trims = {};
  Pivot pivot = Pivot::kLowEnd;
  double gain = 1;
  std::string gain_switch = {};  // Its position is a further gain.
  Switches needs = {};           // The positions that put the input in circuit.
  double sensor_volts = 0;
  double shunt_ohms = 0;  // Across the pins of a current input.
  bool judged = true;
};

// A current output sinks the loop's current into `plus`, and returns it through `minus`.
struct Output {
  std::string name;
  int channel;
  Pin plus;
  Pin minus;
  Span span;  // From code 0, so that an inverting stage's runs downwards.
  std::vector<Trim> trims;
  bool judged;
  Pivot pivot = Pivot::kZeroVolts;
  Unit unit = Unit::kVolts;
};

// A fixed voltage or current.
struct Reference {
  std::string name;
  int pot;
  Pin plus;
  Pin minus;
  double nominal;
  Unit unit = Unit::kVolts;
  Section section = Section::kInput;
  double count = nominal / 4096;  // What its error is reckoned in.
  Switches needs = {};
  std::vector<Hookup> shorted_input = {};
  bool judged = true;
};

// An entry of the configuration that the device library keeps.
struct Item {
  int item;
  int value;
  int device = 0;
  int info_type = dq::kBoardInfo;
};

// The parent's inputs that an expansion board feeds.
struct Expansion {
  int first_bank = 0;
  int second_bank = dqOskel::kNoChannel;
  int cold_junction = dqOskel::kNoChannel;
  // Converting channel 0 takes the sample, which lasts for one more conversion.
  bool sample_and_hold = false;
};

}  // namespace sim::schematic

namespace sim {

// For an expansion board, the type, the converter and the configuration are its parent's.
struct TrimPotModel {
  std::string name;
  int type = 0;
  int bits = 12;  // Of the input and of the outputs.

  // The job: the range to be trimmed, and the further answers to the library's questions. The board
  // is judged on that range, by the signals marked as judged, and on every further range that the
  // job's pages read: that of an amplifier's output offset, its most sensitive one for its input
  // offset.
  int range = dq::kBip5Volts;
  std::vector<std::string> answers = {};
  std::vector<int> read_ranges = {};

  // The ranges that software can select. Without any, switches fix `range`.
  std::vector<int> input_ranges = {};
  std::vector<int> output_ranges = {};
  bool differential = false;  // Which halves the 16 inputs.
  bool thermometer = false;   // The input is read as a temperature, at 10 mV per kelvin.

  std::vector<schematic::Input> inputs = {};
  std::vector<schematic::Output> outputs = {};
  std::vector<schematic::Reference> references = {};
  std::vector<int> other_pots = {};   // Fitted, but no part of a calibration.
  schematic::Switches switches = {};  // As they stand at first.
  std::vector<schematic::Item> items = {};
  std::optional<schematic::Expansion> expansion = std::nullopt;

  unsigned picture = 230;
  std::map<int, unsigned> picture_of_pot = {};  // Where one picture cannot show them all.

  // The counts by which following the instructions to the letter leaves the board off the ideal.
  double input_bias = 0;
  double output_bias = 0;
};

}  // namespace sim
