/*
 * Turns the wording of calibration pages into wires, switch positions, meter leads and target
 * figures by searching it with regular expressions. The searches share a cache keyed by pattern
 * and text. A phrase found on a page is searched again until it names pins, channels or numbers.
 * Wording that no pattern matches leaves the bench alone or yields an empty result.
 */
#include "sim/technician/instructions.h"

#include <map>
#include <optional>
#include <regex>
#include <utility>
#include <vector>

#include "platform/system/text.h"

namespace sim {
namespace {

const std::regex& Compiled(const char* pattern) {
  // The key is the pattern's characters, not its address. Map nodes do not move, so the returned
  // reference stays valid as the map grows.
  static std::map<std::string, std::regex> compiled;
  return compiled.try_emplace(pattern, pattern, std::regex::icase).first->second;
}

// A technician reads the same few pages over and over, so each finding is kept for the next time.
template <class Finding>
const Finding& Remembered(const std::string& text, const char* pattern,
                          Finding (*find)(const std::string&, const std::regex&)) {
  // Each Finding type has a map of its own, but the finder is not part of the key: two finders
  // with the same result type would read each other's entries.
  static std::map<std::pair<std::string, std::string>, Finding> found;
  auto [place, is_new] = found.try_emplace({pattern, text});
  if (is_new) place->second = find(text, Compiled(pattern));
  return place->second;
}

std::vector<std::string> AllMatches(const std::string& text, const std::regex& expression) {
  return {std::sregex_token_iterator(text.begin(), text.end(), expression), {}};
}

std::vector<std::string> FindAll(const std::string& text, const char* pattern) {
  return Remembered(text, pattern, AllMatches);
}

// The pattern needs a capturing group even when it is a mere test, as in "(each channel)"; without
// one, a match would yield an empty string.
std::optional<std::string> FirstGroup(const std::string& text, const std::regex& expression) {
  std::smatch match;
  if (!std::regex_search(text, match, expression)) return std::nullopt;
  return match.str(1);
}

// The channels that the text is about.
std::vector<int> Channels(const std::string& text) {
  constexpr int kEach = 16;
  std::vector<int> channels;
  // "channels 2 and 5" gives "2 and 5", and so both numbers. Mentions after the first match are
  // not read.
  const auto list = Find(text, R"(\bch(?:an|annels?)? (\d+(?: and \d+)?))");
  for (const std::string& number : FindAll(list.value_or(""), R"(\d+)"))
    channels.push_back(std::stoi(number));
  if (Find(text, "(each channel)")) {
    for (int channel = 0; channel < kEach; ++channel) channels.push_back(channel);
  }
  return channels;
}

int FirstChannel(const std::string& text) {
  const std::vector<int> channels = Channels(text);
  return channels.empty() ? 0 : channels.front();
}

// The pins in a phrase such as "pin 18 and 19" or "-Sense and -Iexc of Ch 0".
std::vector<Pin> Pins(const std::string& phrase, int channel) {
  const std::map<std::string, std::string> synonyms = {
      {"gnd", "Gnd"}, {"AGND", "Gnd"}, {"positive", "+"}, {"negative", "-"}};
  std::vector<Pin> pins;
  // Cutting at " of " keeps the 0 of "-Sense and -Iexc of Ch 0" from being taken for pin 0.
  // Without " of ", the whole phrase is searched.
  for (const std::string& word :
       FindAll(phrase.substr(0, phrase.find(" of ")), R"(\b\d+|[-+]\w*|a?gnd|positive|negative)")) {
    const bool numbered = word.front() >= '0' && word.front() <= '9';
    pins.push_back(
        numbered ? word : ChannelPin(channel, synonyms.contains(word) ? synonyms.at(word) : word));
  }
  return pins;
}

void Join(const std::vector<Pin>& pins, Bench& bench) {
  for (std::size_t i = 1; i < pins.size(); ++i) bench.Connect(pins.front(), pins[i]);
}

std::optional<std::string> ShortedPins(const std::string& text) {
  const auto bracketed = Find(text, R"(\((?:short|connect) (.*)\))");
  return bracketed ? bracketed : Find(text, "connect the (.*) together");
}

// Where one lead of a meter goes.
Pin LeadPoint(const std::string& place, int channel) {
  if (const auto test_point = Find(place, R"((TP\d))")) return *test_point;
  if (const auto jumper = Find(place, R"(top row pins of the (\w+))")) return *jumper + " top row";
  // This must come before the plain pin search, which would also match "HD1 pin 5" and return a
  // bare "5".
  if (const auto number = Find(place, R"(HD1 pin (\d+))")) return "HD1 " + *number;
  if (const auto number = Find(place, R"(pin (\d+))")) return *number;
  if (const auto terminal = Find(place, "([-+]Iexc)")) return ChannelPin(channel, *terminal);
  return Find(place, R"((\+Vs|RTD))").value_or("");
}

}  // namespace

std::optional<std::string> Find(const std::string& text, const char* pattern) {
  return Remembered(text, pattern, FirstGroup);
}

void ApplyAsTold(const std::string& text, Bench& bench) {
  const auto value = Find(text, R"(apply ([-+]?[\d.]+) ?(?:volts|V|mA) to )");
  if (!value || ShortedPins(text)) return;
  const Unit unit = Find(text, R"(apply \S+ (mA))") ? Unit::kMilliamps : Unit::kVolts;
  const int channel = FirstChannel(text);

  // Where only a channel is named, the source goes across its terminals.
  const auto place = Find(text, R"(apply \S+ ?(?:volts|V|mA) to (pin \d+|[-+]\w+))");
  const auto returns = Find(text, "(?:gnd|ground|return) to (.*)");
  const std::vector<Pin> grounds = Pins(returns.value_or("- and Gnd"), channel);
  if (grounds.empty()) return;
  // With "apply 5 volts to pin 18" and "ground to pin 19 and 20", the source goes across 18 and
  // 19, and Join wires 19 to 20. The place pattern and the default "+" both yield at least one
  // pin, so front() has something to return.
  bench.Apply(sys::ParseDecimal(*value), unit, Pins(place.value_or("+"), channel).front(),
              grounds.front());
  Join(grounds, bench);
}

void ConnectAsTold(const std::string& text, Bench& bench) {
  // There is only one source, so 0 V on several channels is a short on each.
  const auto shorted =
      Find(text, "apply 0 volts to .*(channels)") ? "+, - and Gnd" : ShortedPins(text);
  if (shorted) {
    // Pins such as + and - are resolved again for each channel. A text that names no channel makes
    // no short here.
    for (const int channel : Channels(text)) Join(Pins(*shorted, channel), bench);
  }
  if (const auto pin = Find(text, R"(Vs negative lead to pin (\d+))")) bench.Connect("-Vs", *pin);
  if (const auto place = Find(text, "other RTD lead to (.*)")) {
    bench.Connect("RTD", LeadPoint(*place, FirstChannel(text)));
  }
}

void SwitchAsTold(const std::string& text, Bench& bench) {
  const auto set = [&](const std::string& label, int position) {
    // Writing through operator[] would add a missing label, so without this check the board would
    // gain a switch that it does not have.
    if (bench.switches.contains(label)) bench.switches[label] = position;
  };
  // Two-way switches go by their name and their marked position.
  for (const std::string& line : FindAll(text, R"(set .*(switch|jumper).*)")) {
    const auto name = Find(line, R"((?:switch|jumper) \(?([\w/]+))");
    const auto position = Find(line, R"((?:to|for) (ON|CAL|INHIBIT CONV|Bipolar [\d.]+V)\b)");
    if (name && position) set(*name + " at " + *position, 1);
  }
  constexpr std::pair<const char*, const char*> kNumbered[] = {
      {"Ch 0 gain", R"(switch ch 0 gain (?:back )?to (\d+))"},
      {"Ch 0 wires", R"(configuration (?:switch|back) to (\d)-wire)"},
      {"S2 gain select", R"(S2 1-7 gain select (?:back to |to OFF \(Gain=)(\d+))"},
  };
  for (const auto& [label, pattern] : kNumbered) {
    if (const auto position = Find(text, pattern)) set(label, std::stoi(*position));
  }
}

std::optional<MeterLeads> MeterAsTold(const std::string& text) {
  const auto plus =
      Find(text, R"((?:(?:DVM|ammeter) positive lead to|voltage between) (.*(?:\n +.*)?))");
  const auto minus =
      Find(text, R"((?:(?:DVM|ammeter) negative lead to|voltage between \w+ and) (.*))");
  if (!plus || !minus) return std::nullopt;
  // From "voltage between TP1 and TP2", plus holds "TP1 and TP2" and minus holds "TP2". LeadPoint
  // takes the first match in each, so the leads go to TP1 and TP2. The plus phrase supplies the
  // channel for both leads.
  const int channel = FirstChannel(*plus);
  return MeterLeads{Find(text, "(ammeter)") ? Unit::kMilliamps : Unit::kVolts,
                    LeadPoint(*plus, channel), LeadPoint(*minus, channel)};
}

std::optional<double> TargetAsTold(const std::string& text) {
  // A unit must follow the figure, so "for 3 channels" is no target.
  const auto figure = Find(text, R"(for\s+([-+]?[\d.]+) ?(?:mA|V\b|deg))");
  return figure ? std::optional(sys::ParseDecimal(*figure)) : std::nullopt;
}

}  // namespace sim
