#include "sim/bench.h"

#include <algorithm>

namespace sim {

void Bench::Apply(double value, Unit unit, const Pin& plus, const Pin& ground) {
  value_ = value;
  unit_ = unit;
  plus_ = plus;
  ground_ = ground;
}

std::optional<double> Bench::Source(Unit unit, const Pin& plus, const Pin& ground) const {
  if (unit != unit_ || plus != plus_ || ground != ground_) return std::nullopt;
  return value_;
}

void Bench::Connect(const Pin& one, const Pin& other) { wires_.insert(std::minmax(one, other)); }

void Bench::Disconnect(const Pin& one, const Pin& other) { wires_.erase(std::minmax(one, other)); }

void Bench::Free(const Pin& pin) {
  std::erase_if(wires_, [&](const auto& wire) { return wire.first == pin || wire.second == pin; });
}

bool Bench::Connected(const Pin& one, const Pin& other) const {
  return wires_.contains(std::minmax(one, other));
}

}  // namespace sim
