/*
 * Simulates a hand-trimmed board from two sides: as a dqBoard it serves conversions and
 * configuration calls, and as a Board it lets the bench turn pots, measure pins and judge the
 * result. Both sides work on the same circuit, so a turned pot shows in later readings.
 */
#pragma once

#include <set>
#include <vector>

#include "device_interface/board.h"
#include "sim/board.h"
#include "sim/converter.h"
#include "sim/trim_pot/circuit.h"
#include "sim/trim_pot/schematic.h"
#include "sim/trim_pot/trim_pot_node.h"

namespace sim {

// A board that is trimmed by hand; for an expansion board, together with the board that it feeds.
class TrimPotBoard : public Board, public dqBoard {
 public:
  struct Write {
    bool operator==(const Write&) const = default;

    // The code is kept as the caller passed it, before AOut reduces it to the converter's range.
    int channel;
    int range;
    int code;
  };

  TrimPotBoard(TrimPotModel model, std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  int TurnPot(unsigned index, int steps) override {
    // The index is a place in the node's list, not a pot number; at() throws if it is past the
    // end.
    return circuit_.Turn(node_.pot_numbers().at(index), steps);
  }
  std::optional<double> Measure(Unit unit, const Pin& plus, const Pin& minus) override {
    return circuit_.Measure(unit, plus, minus);
  }
  std::optional<Conversion> LastConversion() const override {
    // A negative value means that nothing has been converted yet.
    if (converter_.last() < 0) return std::nullopt;
    return Conversion{converter_.last(), converter_.counts()};
  }
  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  bool Inject(Fault fault) override;
  Converter* adc() override { return &converter_; }
  // Everything that the outputs have been given.
  const std::vector<Write>& writes() const { return writes_; }

  const dqErrResult& AIn(int channel, int range, std::uint16_t* value) override;
  const dqErrResult& TIn(int channel, int scale, float* temperature, int options) override;
  const dqErrResult& AOut(int channel, int range, std::uint16_t code) override;
  const dqErrResult& GetConfig(int info_type, int device, int item, int* value) override;
  const dqErrResult& SetConfig(int info_type, int device, int item, int value) override;
  unsigned AISEChanCount() const override { return kSingleEndedInputs; }

 private:
  static constexpr int kSingleEndedInputs = 16;

  void SetUpBench();
  void EnterEveryChannel(std::set<Pin>& pins) const;
  double Level(int channel, int range);
  double DegreesPerCount() const;

  // The order matters: the converter, node and circuit are built from the model and random source
  // above them, and the node keeps a reference to the model.
  TrimPotModel model_;
  Random random_;
  Converter converter_;
  TrimPotNode node_;
  Circuit circuit_;
  // True only if the last level read was channel 0's. With sample and hold, reading 0, 3, 3 gives
  // a held value for the first 3 and a drifted one for the second.
  bool sample_held_ = false;
  std::vector<Write> writes_;
};

}  // namespace sim
