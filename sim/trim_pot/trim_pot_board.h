#pragma once

#include <string>
#include <vector>

#include "device_interface/board.h"
#include "sim/board.h"
#include "sim/converter.h"
#include "sim/trim_pot/trim_pot.h"

namespace sim {

// What one pot moves.
struct PotWiring {
  enum class Moves { kInputOffset, kInputGain };
  enum class On { kAnyRange, kBipolarRanges };

  int number;  // Under which the node knows it.
  const char* label;
  Moves moves;
  On on = On::kAnyRange;
};

// A trim-pot board as its schematic describes it.
struct TrimPotModel {
  std::string name;
  int type = 0;
  unsigned picture_width = 230;
  int input_bits = 12;
  int input_range = 0;  // Set with switches, and entered in the board's configuration.
  Pin input_plus;
  Pin input_ground;
  std::vector<PotWiring> pots;  // In the order of the node's list.
};

// A board that is trimmed by hand. The gain of its input turns about the lowest code.
class TrimPotBoard : public Board, public dqBoard {
 public:
  TrimPotBoard(TrimPotModel model, std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  int TurnPot(unsigned index, int steps) override { return pots_.at(index).Turn(steps); }
  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  bool Inject(Fault fault) override;

  const dqErrResult& AIn(int channel, int range, std::uint16_t* value) override;

 private:
  // The input's error at a fraction of its range, in counts.
  double InputError(double fraction) const;

  TrimPotModel model_;
  Random random_;
  Converter converter_;
  std::vector<TrimPot> pots_;
  tov_node::Node node_;
};

}  // namespace sim
