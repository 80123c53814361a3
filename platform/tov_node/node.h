#pragma once

#include <map>
#include <string>
#include <vector>

#include "device_interface/component_node.h"

namespace tov_node {

// A node that is filled in with data, where the host has a class for each model.
//
// What dqComponentNode lets anyone set is set there: SetBoardClass, SetBoardImage, Parent,
// SetCalFreq, CalFreqList(), TestConnector() and ShowCalibrationDialogs.
class Node : public dqComponentNode {
 public:
  // The board must outlive the node.
  Node(const std::string& name, dqBoard& board) : dqComponentNode(name), board_(&board) {}

  // Appends a pot. `number` is what SelectTrimPot knows it by.
  void AddPot(int number, const dqCalPot& pot);
  // Adds a drop-down list of ranges, each under its RangeText.
  void AddList(int property_id, const std::vector<int>& range_codes);
  void AddSwitch(int property_id, bool set);

  dqBoard* Board() const override { return board_; }
  dqOskel* Oskel() const override { return expansion; }
  int PictureVariant() const override { return picture_variant; }
  const char* ADPlusPin() const override { return ad_plus_pin.c_str(); }
  const char* ADGndPin() const override { return ad_gnd_pin.c_str(); }
  const char* DACPlusPin(unsigned channel) const override;
  const char* DACGndPin(unsigned channel) const override;
  double DACGainCalVoltage(int range) const override;
  double DACOffsetCalVoltage(int range) const override;
  // A number that no pot has selects none, so that a wrong number never flashes a pot.
  void SelectTrimPot(int number) const override;

  dqOskel* expansion = nullptr;  // Not owned.
  int picture_variant = 0;
  std::string ad_plus_pin = dqComponentNode::ADPlusPin();
  std::string ad_gnd_pin;
  std::vector<std::string> dac_plus_pins;  // By channel.
  std::vector<std::string> dac_gnd_pins;
  std::map<int, double> dac_gain_volts;  // By range code.
  std::map<int, double> dac_offset_volts;

 private:
  dqBoard* board_;
  std::vector<int> pot_numbers_;  // By index in the pot list.
};

// A test connector with one group of pins, filled in with data.
class Connector : public dqTestConnector {
 public:
  void AddPin(unsigned signal, int pin, const std::string& name);

  int FindPinNum(unsigned signal, unsigned group) const override;
  const char* FindPinName(int pin) const override;

 private:
  std::map<unsigned, dqConnectorPin> pins_;  // By signal.
};

}  // namespace tov_node
