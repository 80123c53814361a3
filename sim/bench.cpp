#include "sim/bench.h"

#include <algorithm>

namespace sim {

Pin ChannelPin(int channel, const std::string& terminal) {
  return "Ch " + std::to_string(channel) + " " + terminal;
}

void Bench::Apply(double value, Unit unit, const Pin& plus, const Pin& ground) {
  value_ = value;
  unit_ = unit;
  plus_ = plus;
  ground_ = ground;
}

std::optional<double> Bench::Source(Unit unit, const Pin& plus, const Pin& ground) const {
  if (unit != unit_ || plus != plus_ || ground != ground_) return std::nullopt;
  return value_ * ratio_;
}

void Bench::Connect(const Pin& one, const Pin& other) { wires_.insert(std::minmax(one, other)); }

void Bench::Disconnect(const Pin& one, const Pin& other) { wires_.erase(std::minmax(one, other)); }

void Bench::Free(const Pin& pin) {
  std::erase_if(wires_, [&](const auto& wire) { return wire.first == pin || wire.second == pin; });
}

bool Bench::Connected(const Pin& one, const Pin& other) const {
  return wires_.contains(std::minmax(one, other));
}

bool Bench::Joined(const Pin& one, const Pin& other) const {
  if (one == other) return true;
  std::vector<const Pin*> net = {&one};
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

void Bench::Clear() {
  Apply(0, Unit::kVolts, {}, {});
  wires_.clear();
}

}  // namespace sim
