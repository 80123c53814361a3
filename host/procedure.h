#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device_interface/component_node.h"
#include "host/transcript.h"
#include "sim/board.h"
#include "sim/technician/technician.h"

namespace host {

using BoardMaker = std::function<std::unique_ptr<sim::Board>(std::uint32_t seed)>;
using LibraryCall = std::function<void(const dqComponentNode&)>;

// One section of one model, and how it is calibrated.
struct Procedure {
  std::string Name() const;  // "GlumarB input"

  std::string model;
  sim::Section section;
  std::string description;
  BoardMaker make_board;
  LibraryCall call;
  sim::Routine technician = sim::AcceptEverything;
  Outcome (*outcome)(const Transcript&) = StatedOutcome;
  // The library or the device does the trimming, in a progress dialog.
  bool automatic = false;
  // The outputs are measured with the board's own input, which is therefore calibrated first.
  bool after_input = false;
  // Where the run's dialogs let a person choose the channels, with a box for each: the worst error
  // of each channel, from the board's truth. A run on some channels is judged on those chosen, and
  // on the others being left as they were.
  std::function<std::vector<double>(const sim::Board&)> channel_errors = {};
};

// All that a host does: it constructs the exported method, calls it and destroys it.
template <class Method>
LibraryCall Call(sim::Section section) {
  return [section](const dqComponentNode& node) {
    Method method(&node);
    method.Calibrate(static_cast<int>(section));
  };
}

const std::vector<Procedure>& Procedures();
// Null where there is no such procedure.
const Procedure* FindProcedure(std::string_view model, sim::Section section);

inline constexpr sim::Section kSections[] = {sim::Section::kInput, sim::Section::kOutput,
                                             sim::Section::kTemperature,
                                             sim::Section::kTemperatureVoltage};
const char* SectionName(sim::Section section);

}  // namespace host
