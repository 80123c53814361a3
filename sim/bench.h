#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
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

  // The one precision source. Applying it somewhere takes it away from where it was.
  void Apply(double value, Unit unit, const Pin& plus, const Pin& ground);
  // What the source gives between two pins. Nothing unless its leads are on exactly those.
  std::optional<double> Source(Unit unit, const Pin& plus, const Pin& ground) const;
  // For tests: from now on the source gives `ratio` times what it is set to, as one far off its
  // calibration would.
  void MiscalibrateSource(double ratio) { ratio_ = ratio; }

  // Wires have no direction, and stay until they are removed.
  void Connect(const Pin& one, const Pin& other);
  void Disconnect(const Pin& one, const Pin& other);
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
  // The names of the pins, where a board enters them for a person to look up.
  std::set<Pin> pins;
  // Positions by the switch's label. A board enters the switches that it has.
  std::map<std::string, int> switches;

 private:
  double value_ = 0;
  double ratio_ = 1;
  Unit unit_ = Unit::kVolts;
  Pin plus_;
  Pin ground_;
  std::set<std::pair<Pin, Pin>> wires_;
};

}  // namespace sim
