/*
 * Answers a node's questions from data that its owner fills in, and does the same for a test
 * connector. Pots, lists and switches are handed to the node's handler, while pins and voltages
 * are looked up in the public fields at each call.
 */
#include "platform/tov_node/node.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tov_node {
namespace {

class Switch : public PropertyDlgItem {
 public:
  Switch(int id, bool set) : PropertyDlgItem(id), set_(set) {}

  bool IsSet() const override { return set_; }

 private:
  bool set_;
};

// The pointer leads into the list's own string, so it lasts only until that entry changes. A
// channel past the end gives an empty text.
const char* PinOf(const std::vector<std::string>& pins, unsigned channel) {
  return channel < pins.size() ? pins[channel].c_str() : "";
}

double VoltsOf(const std::map<int, double>& volts, int range) {
  return volts.contains(range) ? volts.at(range) : 0.0;
}

}  // namespace

// Both lists must grow together, since SelectTrimPot takes a position in one as the index in the
// other.
void Node::AddPot(int number, const dqCalPot& pot) {
  handler_.AddCalPot(pot);
  pot_numbers_.push_back(number);
}

void Node::AddList(int property_id, const std::vector<int>& range_codes) {
  std::vector<DlgCtrlData> choices;
  choices.reserve(range_codes.size());
  for (const int code : range_codes) choices.emplace_back(RangeText(code), code);
  handler_.AddPropertyItem(std::make_unique<dqBoardComboBoxItem>(property_id, std::move(choices)));
}

void Node::AddSwitch(int property_id, bool set) {
  handler_.AddPropertyItem(std::make_unique<Switch>(property_id, set));
}

const char* Node::DACPlusPin(unsigned channel) const { return PinOf(dac_plus_pins, channel); }
const char* Node::DACGndPin(unsigned channel) const { return PinOf(dac_gnd_pins, channel); }
double Node::DACGainCalVoltage(int range) const { return VoltsOf(dac_gain_volts, range); }
double Node::DACOffsetCalVoltage(int range) const { return VoltsOf(dac_offset_volts, range); }

// With the numbers 3, 7, 9, number 7 gives index 1. An unknown 4 gives 3, one past the last pot.
// Of equal numbers the first wins.
void Node::SelectTrimPot(int number) const {
  SelectedPot(std::ranges::find(pot_numbers_, number) - pot_numbers_.begin());
}

// A signal added again replaces its earlier pin.
void Connector::AddPin(unsigned signal, int pin, const std::string& name) {
  pins_[signal] = {pin, name};
}

int Connector::FindPinNum(unsigned signal, unsigned /*group*/) const {
  return pins_.contains(signal) ? pins_.at(signal).number : 0;
}

// Where signals share a pin, the lowest signal's name is returned, since the map is sorted by
// signal.
const char* Connector::FindPinName(int pin) const {
  for (const auto& [signal, entry] : pins_) {
    if (entry.number == pin) return entry.name.c_str();
  }
  return "";
}

}  // namespace tov_node
