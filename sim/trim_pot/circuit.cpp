/*
 * Works out what a converter or a meter sees on the board from the pots, the switches and the
 * wires on the bench. Both directions go through Error, which adds up what the pots in circuit
 * contribute, in counts: InputLevel adds it to the converter's reading, OutputValue to the code
 * last stored by SetOutput. The bench is looked at afresh on each call, so a moved wire or switch
 * shows at the next reading. WorstError ignores wires and switches and judges the pots alone.
 */
#include "sim/trim_pot/circuit.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

using namespace schematic;

// A coarse pot is there because the fine one cannot take out its flaw: even the least of its flaws
// lies beyond a fine pot's travel.
constexpr double kCoarseRatio = 25;

// A current loop is measured as the voltage over its shunt: 4 mA through 100 ohms is 0.4 V and 20
// mA is 2 V. The figures hold for 100 ohms only, so an input with another `shunt_ohms` would not
// fit them.
Span InputSpan(int range) {
  constexpr Span kAcrossTheShunt = {0.4, 2.0};
  return range == dq::k4To20Milliamps ? kAcrossTheShunt : SpanOf(range);
}

// A unipolar range must start at exactly 0. The current loop's span starts at 0.4 V, so a pot
// marked kUnipolarRanges has no hold on it.
bool InCircuit(const Trim& trim, Span span) {
  if (trim.on == On::kBipolarRanges) return span.bipolar();
  return trim.on == On::kAnyRange || span.low == 0;
}

}  // namespace

// `pots` must name every pot that a trim or a reference uses, since the lookups with at() throw on
// a missing number. A number listed twice keeps its first pot.
Circuit::Circuit(const TrimPotModel& model, const Bench& bench, const std::vector<int>& pots,
                 Random& random)
    : model_(model),
      bench_(bench),
      counts_(1 << model.bits),
      narrowest_span_(InputSpan(model.range).width()) {
  // The narrowest span is where an amplifier's offset has its full effect, so it is sought among
  // all the ranges that software can select, not just the one to be trimmed.
  for (const int range : model.input_ranges) {
    narrowest_span_ = std::min(narrowest_span_, InputSpan(range).width());
  }
  for (const int number : pots) pots_.emplace(number, TrimPot(random));
}

void Circuit::PutFlawsOutOfReach() {
  for (auto& [number, pot] : pots_) pot.PutFlawOutOfReach();
}

// Each pot's residual is weighted by its leverage. A gain pot about the middle has 2 * fraction -
// 1: -1 at the bottom, 0 at mid-scale, 1 at the top; otherwise it has 0 at the bottom and 1 at the
// top. A coarse pot with a residual of 2 gives 50 counts. An amplifier offset of 4 counts on a
// narrowest span of 2.5 V gives 1 count on a span of 10 V.
double Circuit::Error(const std::vector<Trim>& trims, Pivot pivot, Span span,
                      double fraction) const {
  const bool about_middle =
      pivot == Pivot::kMidScale || (pivot == Pivot::kZeroVolts && span.bipolar());
  const auto leverage = [&](Moves moves) {
    if (moves == Moves::kGain) return about_middle ? 2 * fraction - 1 : fraction;
    if (moves == Moves::kAmplifierOffset) return narrowest_span_ / span.width();
    return moves == Moves::kCoarseOffset ? kCoarseRatio : 1;
  };
  double error = 0;
  for (const Trim& trim : trims) {
    if (InCircuit(trim, span)) error += pots_.at(trim.pot).Residual() * leverage(trim.moves);
  }
  return error;
}

// An empty set of positions holds at once. A switch that the bench does not have makes at() throw.
bool Circuit::Holds(const Switches& positions) const {
  return std::ranges::all_of(positions, [this](const auto& position) {
    return bench_.switches.at(position.first) == position.second;
  });
}

// The first hookup whose grounds are all joined together and whose plus pin is shorted or fed
// decides the voltage. `grounds` must hold at least one pin, as the first serves as the common. A
// current counts only where there is a shunt: 12 mA over 100 ohms is 1.2 V. Nothing is returned
// for a floating input, which is not the same as 0 V.
std::optional<double> Circuit::AppliedVolts(const std::vector<Hookup>& hookups,
                                            double shunt_ohms) const {
  if (hookups.empty()) return 0;
  for (const auto& [plus, grounds] : hookups) {
    const Pin& common = grounds.front();
    const auto joined = [&](const Pin& pin) { return bench_.Joined(common, pin); };
    if (!std::ranges::all_of(grounds, joined)) continue;
    if (joined(plus)) return 0;
    for (const Pin& ground : grounds) {
      if (const auto volts = bench_.Source(Unit::kVolts, plus, ground)) return volts;
      const auto milliamps = bench_.Source(Unit::kMilliamps, plus, ground);
      if (milliamps && shunt_ohms > 0) return *milliamps / 1000 * shunt_ohms;
    }
  }
  return std::nullopt;
}

// Several inputs may share a channel number; the first whose switches are set decides, and if it
// floats no other is tried. On a 12-bit span of -5 to 5 V, 2.5 V is at fraction 0.75 and so reads
// 3072 plus the error. The result is not clamped: 6 V gives 4505.6.
std::optional<double> Circuit::InputLevel(int channel, int range) const {
  for (const Input& input : model_.inputs) {
    if (input.channel != channel || !Holds(input.needs)) continue;
    const auto applied = AppliedVolts(input.hookups, input.shunt_ohms);
    if (!applied) break;
    const int switched_gain = input.gain_switch.empty() ? 1 : bench_.switches.at(input.gain_switch);
    const double volts = *applied * input.gain * switched_gain + input.sensor_volts;
    const Span span = InputSpan(range);
    const double fraction = (volts - span.low) / span.width();
    return fraction * counts_ + Error(input.trims, input.pivot, span, fraction);
  }
  return std::nullopt;
}

// A channel not yet written counts as standing at code 0. With 12 bits over 0 to 5 V, code 2048
// and an error of 4 counts give 5 * 2052 / 4096, about 2.505 V. Where the span runs downwards its
// width is negative, and the value falls as the code rises.
double Circuit::OutputValue(const Output& output) const {
  const Setting setting =
      settings_.contains(output.channel) ? settings_.at(output.channel) : Setting{};
  const Span span = model_.output_ranges.empty() ? output.span : SpanOf(setting.range);
  const double level =
      setting.code + Error(output.trims, output.pivot, span, setting.code / counts_);
  return span.low + span.width() * level / counts_;
}

// A voltage output is read across its two pins. A current output is read in series: the meter sits
// between +Vs and the output's plus pin, and -Vs must be wired to its minus pin to close the loop.
std::optional<double> Circuit::Probe(Unit unit, const Pin& plus, const Pin& minus) const {
  for (const Output& output : model_.outputs) {
    const bool across = plus == output.plus && minus == output.minus;
    const bool in_loop =
        plus == "+Vs" && minus == output.plus && bench_.Joined("-Vs", output.minus);
    if (unit == output.unit && (unit == Unit::kVolts ? across : in_loop))
      return OutputValue(output);
  }
  for (const Reference& reference : model_.references) {
    if (unit != reference.unit || plus != reference.plus || !bench_.Joined(minus, reference.minus))
      continue;
    if (bench_.Joined(plus, minus)) break;
    // An empty optional is unequal to 0 as well, so a floating input hides the reference just as a
    // live one does. A reference without `shorted_input` passes, because AppliedVolts gives 0 for
    // no hookups.
    if (!Holds(reference.needs) || AppliedVolts(reference.shorted_input) != 0) break;
    return reference.nominal + pots_.at(reference.pot).Residual() * reference.count;
  }
  return std::nullopt;
}

// Swapped leads read the same value with its sign turned, as on a real meter.
std::optional<double> Circuit::Measure(Unit unit, const Pin& plus, const Pin& minus) const {
  if (const auto reading = Probe(unit, plus, minus)) return reading;
  const auto reversed = Probe(unit, minus, plus);
  if (!reversed) return std::nullopt;
  return -*reversed;
}

// Since each error is a straight line over the span, its largest size lies at one of the ends, and
// checking fractions 0 and 1 is enough. A reference has no span, so its pot's residual is already
// its error in counts.
double Circuit::WorstError(Section section) const {
  double worst = 0;
  const auto judge = [&](const auto& signal, Span span) {
    if (!signal.judged) return;
    for (const double end : {0.0, 1.0}) {
      worst = std::max(worst, std::abs(Error(signal.trims, signal.pivot, span, end)));
    }
  };
  if (section == Section::kOutput) {
    for (const Output& output : model_.outputs) judge(output, output.span);
  } else {
    for (const Input& input : model_.inputs) {
      judge(input, InputSpan(model_.range));
      for (const int range : model_.read_ranges) judge(input, InputSpan(range));
    }
  }
  for (const Reference& reference : model_.references) {
    if (reference.judged && reference.section == section) {
      worst = std::max(worst, std::abs(pots_.at(reference.pot).Residual()));
    }
  }
  return worst;
}

}  // namespace sim
