/*
 * Turns a TrimPotModel into the node that the host sees, with labelled pots placed on the board's
 * picture, the first input's pins and the lists of ranges. For an expansion board the input and
 * output ranges go to a parent node.
 */
#include "sim/trim_pot/trim_pot_node.h"

#include <map>
#include <string>

namespace sim {
namespace {

using namespace schematic;

constexpr int kExpansionClass = 2;

// A pot is named after the first thing that it moves.
std::map<int, std::string> PotLabels(const TrimPotModel& model) {
  // Both arrays are indexed by enum values, so their entries must keep the enumerators' order.
  constexpr const char* kPolarities[] = {"", " bipolar", " unipolar"};
  constexpr const char* kEffects[] = {" offset", " coarse offset", " amplifier input offset",
                                      " gain"};
  std::map<int, std::string> labels;
  const auto label_trims = [&](const auto& signal) {
    for (const Trim& trim : signal.trims) {
      labels.emplace(trim.pot, signal.name + kPolarities[static_cast<int>(trim.on)] +
                                   kEffects[static_cast<int>(trim.moves)]);
    }
  };
  // emplace keeps the first label given to a pot, so the order of these loops decides its name:
  // references, then inputs, outputs and the rest.
  for (const Reference& reference : model.references) labels.emplace(reference.pot, reference.name);
  for (const Input& input : model.inputs) label_trims(input);
  for (const Output& output : model.outputs) label_trims(output);
  for (const int number : model.other_pots) labels.emplace(number, "Set at the factory");
  return labels;
}

// The pots stand in rows along the board's upper edge.
dqCalPot PlacePot(unsigned index, unsigned picture_width, const std::string& label) {
  constexpr unsigned kWidth = 11;
  constexpr unsigned kHeight = 16;
  constexpr unsigned kPitch = 14;
  // For a width of 200 this gives 12 pots a row, so index 13 stands at x = 22, y = 21. The width
  // must be at least 44 to leave room for one pot, as the divisions below need.
  const unsigned per_row = (picture_width - 30) / kPitch;
  return {8 + index % per_row * kPitch, 3 + index / per_row * (kHeight + 2), kWidth, kHeight,
          label.c_str()};
}

}  // namespace

TrimPotNode::TrimPotNode(const TrimPotModel& model, dqBoard& board)
    : Node(model.name, board),
      model_(model),
      parent_("A/D board", board),
      expansion_object_(model.expansion.value_or(Expansion{})) {
  SetBoardImage(model.picture);
  for (const auto& [number, label] : PotLabels(model)) {
    // The map yields pots by ascending number. numbers_ grows in step with the node's list, so
    // that TurnPot can translate an index. The picture's number also serves as its width.
    AddPot(number, PlacePot(numbers_.size(), model.picture, label));
    numbers_.push_back(number);
  }
  if (!model.inputs.empty() && !model.inputs.front().hookups.empty()) {
    const Hookup& first = model.inputs.front().hookups.front();
    ad_plus_pin = first.plus;
    ad_gnd_pin = first.grounds.front();
  }
  if (model.expansion) {
    SetBoardClass(kExpansionClass);
    Parent(&parent_);
    expansion = &expansion_object_;
  }
  tov_node::Node& owner = model.expansion ? parent_ : *this;
  if (!model.input_ranges.empty()) owner.AddList(dq::kADRangeProperty, model.input_ranges);
  owner.AddList(dq::kDACRangeProperty, model.output_ranges);
  owner.AddList(dq::kADPolarityProperty, {dq::kRangeBipolarOnly, dq::kRangeUnipolarOnly});
}

void TrimPotNode::SelectTrimPot(int number) const {
  const auto picture = model_.picture_of_pot.find(number);
  // A pot without an entry counts as visible in every picture; one that belongs to another picture
  // is passed on as -1.
  const bool shown = picture == model_.picture_of_pot.end() || picture->second == BoardImage();
  Node::SelectTrimPot(shown ? number : -1);
}

}  // namespace sim
