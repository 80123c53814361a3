#include "sim/technician/instructions.h"

#include <map>
#include <regex>

#include "platform/system/text.h"

namespace sim {

std::optional<std::string> Find(const std::string& text, const char* pattern) {
  static std::map<std::string, std::regex> compiled;
  const std::regex& expression =
      compiled.try_emplace(pattern, pattern, std::regex::icase).first->second;
  std::smatch match;
  if (!std::regex_search(text, match, expression)) return std::nullopt;
  return match.str(1);
}

bool ApplyAsTold(const std::string& text, Bench& bench) {
  const auto volts = Find(text, R"(apply ([-+]?[\d.]+) volts)");
  const auto plus = Find(text, R"(volts to pin (\w+))");
  const auto ground = Find(text, R"(gnd to pin (\w+))");
  if (!volts || !plus || !ground) return false;
  bench.Apply(sys::ParseDecimal(*volts), Unit::kVolts, *plus, *ground);
  return true;
}

}  // namespace sim
