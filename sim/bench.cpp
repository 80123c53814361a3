/*
 * Models what is attached to a board: one source with two leads, and wires between pins. Apply and
 * Connect resolve names through PinNamed and store the board's own spelling, so later comparisons
 * are plain string equality. Source and Across take the level from Given, which applies the ratio
 * and notes when it mattered. Shorted and Across rest on Joined, which follows the wires.
 */
#include "sim/bench.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace sim {

Pin ChannelPin(int channel, const std::string& terminal) {
  return "Ch " + std::to_string(channel) + " " + terminal;
}

namespace {

std::string Folded(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  name = name.substr(first, name.find_last_not_of(' ') + 1 - first);
  std::string folded(name);
  // The parameter is unsigned because `std::tolower` is undefined for negative values other than
  // EOF.
  std::ranges::transform(folded, folded.begin(), [](unsigned char c) { return std::tolower(c); });
  return folded;
}

}  // namespace

std::optional<Pin> Bench::PinNamed(std::string_view name) const {
  const std::string folded = Folded(name);
  if (folded.empty()) return std::nullopt;
  // Pins come before labels, so a label that equals a pin's name cannot hide that pin.
  for (const Pin& pin : pins) {
    if (Folded(pin) == folded) return pin;
  }
  for (const auto& [label, pin] : labels) {
    if (Folded(label) == folded) return pin;
  }
  return std::nullopt;
}

bool Bench::Apply(double value, Unit unit, const Pin& plus, const Pin& ground) {
  const auto on_plus = PinNamed(plus);
  const auto on_ground = PinNamed(ground);
  // NaN needs its own test, since it compares false with the reach. At volts, -10.5 passes and
  // 10.6 is refused.
  if (!on_plus || !on_ground || !std::isfinite(value) || std::abs(value) > Reach(unit)) {
    return false;
  }
  value_ = value;
  unit_ = unit;
  plus_ = *on_plus;
  ground_ = *on_ground;
  return true;
}

double Bench::Given() const {
  // Zero stays zero under a finite ratio, so it does not count as a wrong level.
  if (ratio_ != 1 && value_ != 0) gave_miscalibrated_ = true;
  return value_ * ratio_;
}

std::optional<double> Bench::Source(Unit unit, const Pin& plus, const Pin& ground) const {
  if (unit != unit_ || plus != plus_ || ground != ground_) return std::nullopt;
  return Given();
}

std::optional<double> Bench::Across(Unit unit, const Pin& plus, const Pin& minus) const {
  if (plus_.empty() || unit != unit_ || Shorted()) return std::nullopt;
  if (Joined(plus, plus_) && Joined(minus, ground_)) return Given();
  if (Joined(plus, ground_) && Joined(minus, plus_)) return -Given();
  return std::nullopt;
}

std::optional<Bench::Setting> Bench::setting() const {
  if (plus_.empty()) return std::nullopt;
  return Setting{value_, unit_};
}

bool Bench::Connect(const Pin& one, const Pin& other) {
  const auto from = PinNamed(one);
  const auto to = PinNamed(other);
  if (!from || !to) return false;
  // Sorting the ends makes A-B and B-A the same entry. Connecting a pair again adds nothing and
  // still returns true.
  wires_.insert(std::minmax(*from, *to));
  return true;
}

bool Bench::Disconnect(const Pin& one, const Pin& other) {
  const auto from = PinNamed(one);
  const auto to = PinNamed(other);
  return from && to && wires_.erase(std::minmax(*from, *to)) > 0;
}

void Bench::Free(const Pin& name) {
  const Pin pin = PinNamed(name).value_or(name);
  std::erase_if(wires_, [&](const auto& wire) { return wire.first == pin || wire.second == pin; });
}

// Takes both pins in the board's own spelling; labels and other letter case are not resolved here.
bool Bench::Connected(const Pin& one, const Pin& other) const {
  return wires_.contains(std::minmax(one, other));
}

bool Bench::Joined(const Pin& one, const Pin& other) const {
  if (one == other) return true;
  if (wires_.empty()) return false;
  // Every conversion of a board's input asks this, so a net of the few pins that a bench holds
  // lies on the stack.
  std::array<std::byte, 64 * sizeof(const Pin*)> room;
  std::pmr::monotonic_buffer_resource memory(room.data(), room.size());
  std::pmr::vector<const Pin*> net({&one}, &memory);
  // The net grows during the loop, hence the index: `push_back` may move the elements. With wires
  // A-B and B-C, asking for A and C adds B on the first pass and finds C on the second. Skipping
  // pins already in the net ends the search when wires form a ring.
  for (std::size_t i = 0; i < net.size(); ++i) {
    for (const auto& [first, second] : wires_) {
      if (first != *net[i] && second != *net[i]) continue;
      const Pin& far_end = first == *net[i] ? second : first;
      if (far_end == other) return true;
      if (std::ranges::none_of(net, [&](const Pin* pin) { return *pin == far_end; }))
        net.push_back(&far_end);
    }
  }
  return false;
}

// The ratio, pins, labels, switches and job stay as they are.
void Bench::Clear() {
  value_ = 0;
  unit_ = Unit::kVolts;
  plus_.clear();
  ground_.clear();
  wires_.clear();
}

}  // namespace sim
