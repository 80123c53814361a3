#pragma once

#include <vector>

#include "device_interface/oskel.h"
#include "platform/tov_node/node.h"
#include "sim/trim_pot/schematic.h"

namespace sim {

// The host's description of a trim-pot board: its pots, picture, pins and lists of ranges. That of
// an expansion board has a parent node, through which alone `board` is reached.
//
// The model and the board must outlive it.
class TrimPotNode final : public tov_node::Node {
 public:
  TrimPotNode(const TrimPotModel& model, dqBoard& board);

  // In the order of the node's list.
  const std::vector<int>& pot_numbers() const { return numbers_; }

  dqBoard* Board() const override { return Parent() != nullptr ? &no_converter_ : Node::Board(); }
  unsigned MaxADCount() const override { return (1U << model_.bits) - 1; }
  // A pot that is not in the picture cannot flash.
  void SelectTrimPot(int number) const override;

 private:
  class ExpansionObject final : public dqOskel {
   public:
    explicit ExpansionObject(const schematic::Expansion& wiring)
        : dqOskel(0, wiring.first_bank, wiring.second_bank), cold_junction_(wiring.cold_junction) {
      SetMaxADChan(15);
    }

    using dqOskel::CJCChan;
    int CJCChan() const override { return cold_junction_; }
    int NumRanges() const override { return MuxADChan2() == kNoChannel ? 1 : 2; }

   private:
    int cold_junction_;
  };

  const TrimPotModel& model_;
  std::vector<int> numbers_;
  tov_node::Node parent_;
  ExpansionObject expansion_object_;
  mutable dqBoard no_converter_;
};

}  // namespace sim
