#pragma once

#include <map>
#include <optional>
#include <vector>

#include "sim/bench.h"
#include "sim/trim_pot/schematic.h"
#include "sim/trim_pot/trim_pot.h"

namespace sim {

// The analog side of a trim-pot board: what its signals are, given the pots and the bench. Every
// error is a straight line over the range. The model and the bench must outlive it.
class Circuit {
 public:
  Circuit(const TrimPotModel& model, const Bench& bench, const std::vector<int>& pots,
          Random& random);

  int Turn(int pot, int steps) { return pots_.at(pot).Turn(steps); }
  void PutFlawsOutOfReach();

  // What the converter sees of a channel, in counts. Nothing while the input floats.
  std::optional<double> InputLevel(int channel, int range) const;
  void SetOutput(int channel, int range, unsigned code) { settings_[channel] = {range, code}; }
  // Nothing where no signal of the board lies between the leads.
  std::optional<double> Measure(Unit unit, const Pin& plus, const Pin& minus) const;

  // In counts, over the judged signals.
  double WorstError(Section section) const;

 private:
  struct Setting {
    int range = dq::kBip5Volts;
    unsigned code = 0;
  };

  // In counts, at a fraction of the span.
  double Error(const std::vector<schematic::Trim>& trims, schematic::Pivot pivot, Span span,
               double fraction) const;
  bool Holds(const schematic::Switches& positions) const;
  std::optional<double> AppliedVolts(const std::vector<schematic::Hookup>& hookups,
                                     double shunt_ohms = 0) const;
  double OutputValue(const schematic::Output& output) const;
  // Nothing unless a signal lies between the leads this way round.
  std::optional<double> Probe(Unit unit, const Pin& plus, const Pin& minus) const;

  const TrimPotModel& model_;
  const Bench& bench_;
  double counts_;
  double narrowest_span_;
  std::map<int, TrimPot> pots_;      // By number.
  std::map<int, Setting> settings_;  // By output channel.
};

}  // namespace sim
