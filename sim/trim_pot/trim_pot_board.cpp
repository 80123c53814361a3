#include "sim/trim_pot/trim_pot_board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "device_interface/converters.h"

namespace sim {
namespace {

using namespace schematic;

// Where an open input drifts to, as a fraction of the range: far from every trim point.
constexpr double kFloatingLevel = 0.375;

constexpr double kVoltsPerKelvin = 0.01;
constexpr double kZeroCelsius = 273.15;

bool Has(const std::vector<int>& ranges, int range) {
  return std::ranges::find(ranges, range) != ranges.end();
}

}  // namespace

TrimPotBoard::TrimPotBoard(TrimPotModel model, std::uint32_t seed)
    : dqBoard(model.type),
      model_(std::move(model)),
      random_(seed),
      converter_(model_.bits, random_.Next()),
      node_(model_, *this),
      circuit_(model_, bench(), node_.pot_numbers(), random_) {
  const int inputs = model_.differential ? kSingleEndedInputs / 2 : kSingleEndedInputs;
  if (!model_.inputs.empty()) FitAI(model_.bits, inputs);
  if (!model_.outputs.empty()) FitAO(model_.bits, model_.outputs.back().channel + 1);

  DefineItem(dq::kBoardInfo, 0, dq::kItemInputCount, inputs);
  DefineItem(dq::kBoardInfo, 0, dq::kItemADRange,
             model_.input_ranges.empty() ? model_.range : dq::kRangeNotFixed);
  for (const Output& output : model_.outputs) {
    if (model_.output_ranges.empty())
      DefineItem(dq::kBoardInfo, output.channel, dq::kItemDACRange, model_.range);
  }
  for (const Item& item : model_.items)
    DefineItem(item.info_type, item.device, item.item, item.value);
  SetUpBench();
}

void TrimPotBoard::SetUpBench() {
  bench().switches = model_.switches;
  bench().job = model_.answers;
  if (!model_.input_ranges.empty() || !model_.output_ranges.empty()) {
    bench().job.emplace_back(node_.RangeText(model_.range));
  }

  std::set<Pin>& pins = bench().pins;
  for (const Input& input : model_.inputs) {
    for (const auto& [plus, grounds] : input.hookups) {
      pins.insert(plus);
      pins.insert(grounds.begin(), grounds.end());
    }
  }
  for (const Output& output : model_.outputs) {
    pins.insert({output.plus, output.minus});
    if (output.unit == Unit::kMilliamps) pins.insert({"+Vs", "-Vs"});
  }
  for (const Reference& reference : model_.references) {
    pins.insert({reference.plus, reference.minus});
    // A current source is set through an RTD on the bench, in series with the ammeter.
    if (reference.unit == Unit::kMilliamps) pins.insert("RTD");
  }
  EnterEveryChannel(pins);
}

namespace {

// The terminal of a channel's own pin, "-Sense" of "Ch 3 -Sense", and its channel.
std::optional<std::pair<int, std::string>> ChannelTerminal(const Pin& pin) {
  int channel = 0;
  int length = 0;
  if (std::sscanf(pin.c_str(), "Ch %d %n", &channel, &length) != 1 || length == 0) {
    return std::nullopt;
  }
  return std::pair(channel, pin.substr(length));
}

}  // namespace

// Where the channels have terminals of their own, the connector has each of them for every channel
// of the board, whether or not a page names them: a page may have every channel shorted.
void TrimPotBoard::EnterEveryChannel(std::set<Pin>& pins) const {
  std::set<std::string> terminals;
  int channels = static_cast<int>(AINumChans());
  for (const Input& input : model_.inputs) {
    for (const auto& [plus, grounds] : input.hookups) {
      std::vector<Pin> hookup = grounds;
      hookup.push_back(plus);
      if (!std::ranges::all_of(hookup,
                               [](const Pin& pin) { return ChannelTerminal(pin).has_value(); })) {
        continue;
      }
      for (const Pin& pin : hookup) {
        const auto [channel, terminal] = *ChannelTerminal(pin);
        terminals.insert(terminal);
        channels = std::max(channels, channel + 1);
      }
    }
  }
  for (const std::string& terminal : terminals) {
    for (int channel = 0; channel < channels; ++channel) pins.insert(ChannelPin(channel, terminal));
  }
}

double TrimPotBoard::Level(int channel, int range) {
  const bool held = std::exchange(sample_held_, channel == 0) || channel == 0;
  const bool drooped = model_.expansion && model_.expansion->sample_and_hold && !held;
  const auto level = drooped ? std::nullopt : circuit_.InputLevel(channel, range);
  return level.value_or(kFloatingLevel * converter_.counts());
}

const dqErrResult& TrimPotBoard::AIn(int channel, int range, std::uint16_t* value) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  if (range != model_.range && !Has(model_.input_ranges, range)) return Fail(dq::kErrBadRange);
  *value = converter_.Convert(Level(channel, range));
  return Succeed();
}

double TrimPotBoard::DegreesPerCount() const {
  return SpanOf(model_.range).width() / converter_.counts() / kVoltsPerKelvin;
}

const dqErrResult& TrimPotBoard::TIn(int channel, int scale, float* temperature, int options) {
  constexpr int kConversions = 256;
  if (!model_.thermometer || scale != dq::kCelsius)
    return dqBoard::TIn(channel, scale, temperature, options);
  if (CallFails()) return Fail(dq::kErrNotResponding);
  const double level = Level(channel, model_.range);
  double sum = 0;
  for (int i = 0; i < kConversions; ++i) sum += converter_.Convert(level);
  *temperature = static_cast<float>(sum / kConversions * DegreesPerCount() - kZeroCelsius);
  return Succeed();
}

// Where jumpers set an output's range, the one passed means nothing to the board.
const dqErrResult& TrimPotBoard::AOut(int channel, int range, std::uint16_t code) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  if (channel < 0 || channel >= static_cast<int>(AONumChans())) return Fail(dq::kErrBadChannel);
  if (!model_.output_ranges.empty() && !Has(model_.output_ranges, range))
    return Fail(dq::kErrBadRange);
  writes_.push_back({channel, range, code});
  circuit_.SetOutput(channel, range, code % converter_.counts());
  return Succeed();
}

const dqErrResult& TrimPotBoard::GetConfig(int info_type, int device, int item, int* value) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  return dqBoard::GetConfig(info_type, device, item, value);
}

// The wiring written for an expansion board as a whole is that of its first channel.
const dqErrResult& TrimPotBoard::SetConfig(int info_type, int device, int item, int value) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  if (model_.expansion && info_type == dq::kExpansionInfo && item == dq::kItemChannelWiring) {
    return dqBoard::SetConfig(dq::kExpansionChannelInfo, node_.Oskel()->MinChan(0), item, value);
  }
  return dqBoard::SetConfig(info_type, device, item, value);
}

double TrimPotBoard::WorstError(Section section) const {
  return circuit_.WorstError(section) * (model_.thermometer ? DegreesPerCount() : 1);
}

// The window that the page accepts, plus a step of the pot, plus the bias of the board's own
// instructions. On a bar the window is the green band; on the temperature page, that of the Cal
// lamp. On a meter it is the half count that the strictest page asks for, about a value that is
// shown to 0.1 mV. The further ranges that a job's pages read are read by bars too, and no board
// that has them carries a bias, so one limit serves every judged range.
double TrimPotBoard::Limit(Section section) const {
  constexpr double kGreenBand = 2;
  constexpr double kCalLampDegrees = 0.0125;
  constexpr double kMeterWindow = 0.5;
  constexpr double kDisplayRoundingVolts = 0.00005;
  constexpr double kStep = TrimPot::kCountsPerStep;

  if (model_.thermometer) return kCalLampDegrees + kStep * DegreesPerCount();
  if (section == Section::kInput && !model_.inputs.empty())
    return kGreenBand + kStep + model_.input_bias;
  double rounding = 0;
  for (const Output& output : model_.outputs) {
    rounding = std::max(
        rounding, kDisplayRoundingVolts * converter_.counts() / std::abs(output.span.width()));
  }
  return kMeterWindow + rounding + kStep + model_.output_bias;
}

bool TrimPotBoard::Inject(Fault fault) {
  if (fault == Fault::kDeadConverter && !model_.inputs.empty()) {
    converter_.Kill();
  } else if (fault == Fault::kTrimOutOfReach) {
    circuit_.PutFlawsOutOfReach();
  } else {
    return false;
  }
  return true;
}

}  // namespace sim
