#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// A connector pin, by the number or name printed beside it.
using Pin = std::string;

// One of a channel's own terminals: "Ch 3 +Sense".
Pin ChannelPin(int channel, const std::string& terminal);

enum class Unit { kVolts, kMilliamps };

// What is connected to a board from outside, and how its switches stand. The technician sets it up;
// the board only looks at it.
class Bench {
 public:
  static constexpr double kRoomCelsius = 23;

  // How far the precision source goes either way, in each unit.
  static constexpr double kSourceVolts = 10.5;
  static constexpr double kSourceMilliamps = 25;
  static constexpr double Reach(Unit unit) {
    return unit == Unit::kVolts ? kSourceVolts : kSourceMilliamps;
  }

  // The pin that a person or a page names so: by its name or by a label of it, in any case, without
  // the spaces around. Nothing where the board has no such pin.
  std::optional<Pin> PinNamed(std::string_view name) const;

  // The one precision source. Applying it somewhere takes it away from where it was. A lead goes
  // only on a pin that the board has, and the source gives only what it can reach: otherwise it
  // stays as it was, and this returns false.
  bool Apply(double value, Unit unit, const Pin& plus, const Pin& ground);
  // What the source gives between two pins. Nothing unless its leads are on exactly those.
  std::optional<double> Source(Unit unit, const Pin& plus, const Pin& ground) const;
  // What a meter shows of the source with its leads on two pins, directly or through wires: the
  // source's level, negative with the leads the other way round. Nothing unless the source lies
  // across them, nor while a wire shorts it: then 0 V lie across, as across any joined pins.
  std::optional<double> Across(Unit unit, const Pin& plus, const Pin& minus) const;
  // What the source was last set to, as its own display shows it. Nothing while it is off.
  struct Setting {
    double value;
    Unit unit;
  };
  std::optional<Setting> setting() const;
  // Whether a wire, or a chain of them, joins the source's + to its Gnd: then 0 V lie across it.
  bool Shorted() const { return !plus_.empty() && Joined(plus_, ground_); }
  // For tests: from now on the source gives `ratio` times what it is set to, as one far off its
  // calibration would.
  void MiscalibrateSource(double ratio) {
    ratio_ = ratio;
    gave_miscalibrated_ = false;
  }
  // Whether the source has since given a level other than the one it was set to.
  bool GaveMiscalibrated() const { return gave_miscalibrated_; }

  // Wires have no direction, and stay until they are removed. A wire goes only between two pins
  // that the board has: otherwise nothing changes, and this returns false.
  bool Connect(const Pin& one, const Pin& other);
  // Returns whether there was such a wire.
  bool Disconnect(const Pin& one, const Pin& other);
  // Removes every wire of a pin.
  void Free(const Pin& pin);
  bool Connected(const Pin& one, const Pin& other) const;
  // Whether the two are one pin, or any chain of wires leads from one to the other.
  bool Joined(const Pin& one, const Pin& other) const;
  // Takes the source and all wires away.
  void Clear();
  // Each wire once, its ends in order.
  const std::set<std::pair<Pin, Pin>>& wires() const { return wires_; }

  // What the job says to choose or enter when the library asks, in the words of its dialogs.
  std::vector<std::string> job;
  // The pins that a board has, by the names that its connector bears. A board enters every pin
  // that its pages ask to be wired; the bench has no others.
  std::set<Pin> pins;
  // Where a board's pages call a pin by a label of its own: "CH0 IN" for the terminal "CH0".
  std::map<std::string, Pin> labels;
  // Positions by the switch's label. A board enters the switches that it has.
  std::map<std::string, int> switches;

 private:
  // What the source gives at its leads.
  double Given() const;

  double value_ = 0;
  double ratio_ = 1;
  mutable bool gave_miscalibrated_ = false;
  Unit unit_ = Unit::kVolts;
  Pin plus_;
  Pin ground_;
  std::set<std::pair<Pin, Pin>> wires_;
};

}  // namespace sim
