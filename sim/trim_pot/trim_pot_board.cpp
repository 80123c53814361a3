#include "sim/trim_pot/trim_pot_board.h"

#include <cmath>
#include <utility>

#include "device_interface/cal_pot.h"
#include "device_interface/converters.h"
#include "device_interface/device_library.h"

namespace sim {
namespace {

constexpr double kGreenBand = 2;  // Counts, on the bar meter.
constexpr int kInputChannels = 8;

// The pots stand in rows along the board's upper edge.
dqCalPot PlacePot(unsigned index, unsigned picture_width, const char* label) {
  constexpr unsigned kWidth = 11;
  constexpr unsigned kHeight = 16;
  constexpr unsigned kPitch = 14;
  const unsigned per_row = (picture_width - 30) / kPitch;
  return {8 + index % per_row * kPitch, 3 + index / per_row * (kHeight + 2), kWidth, kHeight,
          label};
}

}  // namespace

TrimPotBoard::TrimPotBoard(TrimPotModel model, std::uint32_t seed)
    : dqBoard(model.type),
      model_(std::move(model)),
      random_(seed),
      converter_(model_.input_bits, random_.Next()),
      node_(model_.name, *this) {
  FitAI(model_.input_bits, kInputChannels);
  DefineItem(dq::kBoardInfo, 0, dq::kItemADRange, model_.input_range);
  node_.SetBoardImage(model_.picture_width);
  for (const PotWiring& wiring : model_.pots) {
    node_.AddPot(wiring.number, PlacePot(pots_.size(), model_.picture_width, wiring.label));
    pots_.emplace_back(random_);
  }
}

double TrimPotBoard::InputError(double fraction) const {
  const bool bipolar = SpanOf(model_.input_range).bipolar();
  double error = 0;
  for (std::size_t i = 0; i < pots_.size(); ++i) {
    const PotWiring& wiring = model_.pots[i];
    if (wiring.on == PotWiring::On::kBipolarRanges && !bipolar) continue;
    error += pots_[i].Residual() * (wiring.moves == PotWiring::Moves::kInputGain ? fraction : 1);
  }
  return error;
}

const dqErrResult& TrimPotBoard::AIn(int channel, int /*range*/, std::uint16_t* value) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  const auto applied = bench().Source(Unit::kVolts, model_.input_plus, model_.input_ground);
  const double ideal =
      converter_.Ideal(channel == 0 ? applied.value_or(0) : 0, SpanOf(model_.input_range));
  *value = converter_.Convert(ideal + InputError(ideal / converter_.counts()));
  return Succeed();
}

double TrimPotBoard::WorstError(Section /*section*/) const {
  return std::max(std::abs(InputError(0)), std::abs(InputError(1)));
}

// Both ends of the range are trimmed to within the green band, give or take a step of the pot.
double TrimPotBoard::Limit(Section /*section*/) const {
  return kGreenBand + TrimPot::kCountsPerStep;
}

bool TrimPotBoard::Inject(Fault fault) {
  if (fault == Fault::kDeadConverter) {
    converter_.Kill();
  } else if (fault == Fault::kTrimOutOfReach) {
    pots_.back().PutFlawOutOfReach();
  } else {
    return false;
  }
  return true;
}

}  // namespace sim
