#include "sim/pcmcia/ulvask_card.h"

#include <cmath>
#include <utility>

namespace sim {
namespace {

constexpr int kBits = 12;
constexpr int kChannels = 8;

}  // namespace

UlvaskCard::UlvaskCard(UlvaskCardModel model, std::uint32_t seed)
    : model_(std::move(model)),
      random_(seed),
      converter_(kBits, random_.Next()),
      input_(FitAI<dqAI_PCMCIA>(kBits, kChannels)),
      node_(model_.name, *this),
      offset_(random_.Error(5, 20)),
      gain_error_(random_.Error(0.002, 0.007)) {
  DefineItem(dq::kBoardInfo, 0, dq::kItemADRange, model_.configured_range);
  bench().pins = {model_.plus, model_.minus};
}

int UlvaskCard::Correction(int code) const {
  if (!input_.CompData() || factors_ == kNoCorrection) return 0;
  const auto [start, first_step, step, upward] = factors_;
  const int steps = code < first_step ? 0 : 1 + (code - first_step) / std::max<int>(step, 1);
  return static_cast<std::int16_t>(start) + (upward == 1 ? steps : -steps);
}

double UlvaskCard::WorstError(Section /*section*/) const {
  double worst = 0;
  for (int ideal = 0; ideal < converter_.counts(); ++ideal) {
    const double level = Level(ideal);
    const int code = std::clamp<int>(std::lround(level), 0, converter_.counts() - 1);
    worst = std::max(worst, std::abs(level - Correction(code) - ideal));
  }
  return worst;
}

// The correction is in whole counts, 0.5. Its steps are a whole number of codes apart, 0.1, and are
// placed by the raw code, which is up to 50 off, 0.35. Five standard deviations of the two
// averages, carried to the top code, add 0.35.
double UlvaskCard::Limit(Section /*section*/) const { return 1.3; }

std::vector<std::uint8_t> UlvaskCard::Stored() const {
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(input_.Calibrated())};
  for (const std::uint16_t factor : factors_) {
    bytes.push_back(factor & 0xFF);
    bytes.push_back(factor >> 8);
  }
  return bytes;
}

// One set of factors serves the input's one range and every channel.
std::vector<StoredRecord> UlvaskCard::StoredRecords(Section /*section*/) const {
  return {StoredWords(0, -1, 1, {kFlawless.begin(), kFlawless.end()})};
}

std::vector<StoredRegion> UlvaskCard::StoredRegions() const {
  return {{1, static_cast<unsigned>(2 * factors_.size()), {"The board's calibration factors"}}};
}

void UlvaskCard::Restore(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 1 + 2 * factors_.size()) return;
  input_.SetCalibrated(bytes[0]);
  for (std::size_t i = 0; i < factors_.size(); ++i) {
    factors_[i] = static_cast<std::uint16_t>(bytes[1 + 2 * i] | bytes[2 + 2 * i] << 8);
  }
}

bool UlvaskCard::Inject(Fault fault) {
  if (fault == Fault::kDeadConverter) converter_.Kill();
  return fault == Fault::kDeadConverter;
}

const dqErrResult& UlvaskCard::AIn(int channel, int range, std::uint16_t* value) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  if (range != dq::kBip5Volts) return Fail(dq::kErrBadRange);
  // The input sees what a meter across its pins would: nothing of a source that a wire shorts.
  const auto applied = bench().Across(Unit::kVolts, model_.plus, model_.minus);
  const double volts = channel == 0 ? applied.value_or(0) : 0;
  const int code = converter_.Convert(Level(converter_.Ideal(volts, SpanOf(range))));
  *value = std::clamp(code - Correction(code), 0, converter_.counts() - 1);
  return Succeed();
}

const dqErrResult& UlvaskCard::GetConfig(int info_type, int device, int item, int* value) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  return dqBoard::GetConfig(info_type, device, item, value);
}

std::uint16_t UlvaskCard::AISfwCalFactor(int index) {
  Succeed();
  return factors_.at(index);
}

const dqErrResult& UlvaskCard::SetAISfwCalFactors(const long* factors, int count) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  for (int i = 0; i < count; ++i) factors_.at(i) = static_cast<std::uint16_t>(factors[i]);
  return Succeed();
}

}  // namespace sim
