#include "sim/morvek/morvek_board.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "device_interface/converters.h"
#include "sim/converter.h"

namespace sim {
namespace {

constexpr std::uint32_t kControl = 0xDC00;
constexpr std::uint32_t kSerialData = kControl + 4;  // Read, it is the status.
constexpr std::uint32_t kChipSelects = kControl + 6;
constexpr std::uint32_t kFirstData = kControl + 8;

constexpr std::uint16_t kOutputOn = 0x0002;
constexpr std::uint16_t kRangeField = 0x01C0;

// Only the EEPROM's select is active high.
constexpr std::uint16_t kNoneSelected = 0x7E;
constexpr std::uint16_t kEeprom = 0x01;
constexpr std::uint16_t kReferenceDac = 0x02;
constexpr std::uint16_t kFirstTrimDac = 0x04;
constexpr std::uint16_t kSecondReferenceDac = 0x40;

constexpr std::uint16_t kMostCount = 0x1F;
constexpr std::uint16_t kDoubled = 0x20;
constexpr std::uint16_t kBelowReference = 0x40;
constexpr std::uint16_t kSerialIn = 0x80;

constexpr struct {
  std::uint16_t control_bits;
  Span span;
  unsigned reference_word;
} kRangeTable[] = {
    {0x0C0, {-10, 10}, 1}, {0x080, {-5, 5}, 3}, {0x000, {-2.5, 2.5}, 5},
    {0x1C0, {0, 10}, 0},   {0x180, {0, 5}, 2},  {0x100, {0, 2.5}, 4},
};
constexpr unsigned kFinestBipolarRange = 2;
constexpr unsigned kZeroWord = 6;
constexpr unsigned kFirstRecordWord = 7;
constexpr unsigned kSecondReferenceWords = 103;

enum Channel { kFineGain, kCoarseGain, kCoarseOffset, kFineOffset };
constexpr double kMidCode = 128;
constexpr double kCoarseStep = 0.25;  // Counts.
constexpr double kFineStep = 0.02;
constexpr double kSecondReferenceStep = 4e-6;  // Volts.

// The comparator toggles within this many counts of its threshold, and most often at it.
constexpr double kToggleBand = 0.15;
constexpr double kMostToggles = 60;

}  // namespace

MorvekBoard::MorvekBoard(const MorvekModel& model, std::uint32_t seed)
    : dqPCIBoard(model.board_type, {0, 0, kControl}),
      model_(model),
      random_(seed),
      reference_zero_(random_.Uniform(-0.06, -0.04)),
      reference_step_(random_.Uniform(10.2, 10.3) / 0x10000),
      trim_dacs_(model.outputs / 2, SerialDac(3, 8)),
      outputs_(model.outputs),
      chip_selects_(kNoneSelected),
      node_(model.name, *this) {
  FitAO(model.bits, model.outputs);
  StoreReference(kZeroWord, 0);
  for (unsigned range = 0; range < kRanges; ++range) {
    StoreReference(kRangeTable[range].reference_word,
                   (TopCode() - ZeroCode(range)) * VoltsPerCount(range));
  }
  // Any two offsets lie apart by twice the limit, so that no output's or range's codes take out
  // another's.
  const std::vector<double> offsets = random_.ErrorsApart(static_cast<int>(model.outputs * kRanges),
                                                          3, 20, 2 * Limit(Section::kOutput));
  for (unsigned record = 0; record < model.outputs * kRanges; ++record) {
    flaws_.push_back({offsets[record], random_.Error(3, 20)});
    eeprom_.SetWord(kFirstRecordWord + 2 * record, 0x8080);
    eeprom_.SetWord(kFirstRecordWord + 2 * record + 1, 0x8080);
  }
}

// Where there is a second DAC, the factory has it supply one or two millivolts.
void MorvekBoard::StoreReference(unsigned word, double volts) {
  const double share = wide() ? random_.Uniform(0.001, 0.002) : 0;
  const auto first = std::lround((volts - share - reference_zero_) / reference_step_);
  eeprom_.SetWord(word, first);
  if (!wide()) return;
  eeprom_.SetWord(kSecondReferenceWords + word,
                  std::lround((volts - ReferenceVolts(first, 0)) / kSecondReferenceStep));
}

double MorvekBoard::ReferenceVolts(unsigned first_code, unsigned second_code) const {
  return reference_zero_ + first_code * reference_step_ +
         (wide() ? second_code * kSecondReferenceStep : 0);
}

// A record holds a word of the offsets' codes and one of the gains'.
std::vector<StoredRecord> MorvekBoard::StoredRecords(Section /*section*/) const {
  std::vector<StoredRecord> records;
  for (unsigned record = 0; record < flaws_.size(); ++record) {
    records.push_back(StoredWords(static_cast<int>(record / kRanges),
                                  static_cast<int>(record % kRanges),
                                  2 * (kFirstRecordWord + 2 * record), {0x8080, 0x8080}));
  }
  return records;
}

void MorvekBoard::WhilePluggedIn(const std::function<void()>& work) {
  const sys::Installed<sys::Ports> ports(*this);
  work();
}

void MorvekBoard::Out16(std::uint32_t port, std::uint16_t value) {
  if (port == kControl) WriteControl(value);
  if (port == kSerialData) WriteSerialData(value);
  if (port == kChipSelects) WriteChipSelects(value);
  if (port >= kFirstData && port < kFirstData + 2 * outputs_.size()) {
    outputs_[(port - kFirstData) / 2].code = value % (1 << model_.bits);
  }
}

void MorvekBoard::WriteControl(std::uint16_t word) {
  const unsigned output = word >> 2 & 7;
  if (output >= outputs_.size()) return;
  outputs_[output].range.reset();
  for (unsigned range = 0; range < kRanges; ++range) {
    if ((word & kOutputOn) && (word & kRangeField) == kRangeTable[range].control_bits) {
      outputs_[output].range = range;
    }
  }
}

void MorvekBoard::WriteSerialData(std::uint16_t word) {
  const bool bit = (word & 1) != 0;
  const std::uint16_t selected = chip_selects_ ^ kNoneSelected;
  compared_output_ = word >> 1 & 7;
  eeprom_.Clock(bit);
  if (selected & kReferenceDac) reference_dac_.Shift(bit);
  if (selected & kSecondReferenceDac) second_reference_dac_.Shift(bit);
  for (unsigned i = 0; i < trim_dacs_.size(); ++i) {
    if ((selected & kFirstTrimDac << i) == 0) trim_dacs_[i].Shift(bit);
  }
}

// Each DAC loads its frame as its select rises.
void MorvekBoard::WriteChipSelects(std::uint16_t word) {
  const std::uint16_t risen = word & ~std::exchange(chip_selects_, word);
  eeprom_.Select((word & kEeprom) != 0);
  if (risen & kReferenceDac) reference_dac_.Load();
  if (risen & kSecondReferenceDac) second_reference_dac_.Load();
  for (unsigned i = 0; i < trim_dacs_.size(); ++i) {
    if (risen & kFirstTrimDac << i) trim_dacs_[i].Load();
  }
}

// A read clocks the EEPROM as a write does.
std::uint16_t MorvekBoard::In16(std::uint32_t port) {
  if (port != kSerialData) return Ports::In16(port);
  eeprom_.Clock(false);
  std::uint16_t status = ComparatorStatus();
  // The status is a reading of the comparator only while the EEPROM does not drive the data line
  // and the output that it watches is on.
  const bool comparing = (chip_selects_ & kEeprom) == 0 && compared_output_ < outputs_.size() &&
                         outputs_[compared_output_].range;
  if (comparing) status = comparator_.Give(status);
  return (eeprom_.DataOut() ? kSerialIn : 0) | stuck_status_.value_or(status);
}

std::uint16_t MorvekBoard::ComparatorStatus() {
  const unsigned n = compared_output_;
  if (n >= outputs_.size() || !outputs_[n].range) return 0;
  const unsigned range = *outputs_[n].range;
  const double code = outputs_[n].code;
  const Trims trims{trim(n, 0), trim(n, 1), trim(n, 2), trim(n, 3)};
  const double reference = ReferenceVolts(reference_dac_.code(), second_reference_dac_.code() >> 2);
  const double excess = code - ZeroCode(range) + OutputError(n, range, trims, code) -
                        reference / VoltsPerCount(range);

  const double nearness = std::max(1 - std::abs(excess) / kToggleBand, 0.0);
  const auto toggles = static_cast<std::uint16_t>(kMostToggles * nearness + random_.Uniform(0, 2));
  return (excess < 0 ? kBelowReference : 0) |
         (toggles > kMostCount ? kDoubled | toggles / 2 : toggles);
}

unsigned MorvekBoard::trim(unsigned output, unsigned channel) const {
  return trim_dacs_.at(output / 2).code(output % 2 * 4 + channel);
}

// The gain turns about 0 V. Higher codes raise the offset and lower the gain of a 12-bit output,
// and do the reverse to a 16-bit one.
double MorvekBoard::OutputError(unsigned output, unsigned range, const Trims& trims,
                                double code) const {
  const auto pull = [&](Channel coarse, Channel fine) {
    return ((trims[coarse] - kMidCode) * kCoarseStep + (trims[fine] - kMidCode) * kFineStep) *
           (wide() ? -1 : 1);
  };
  const Flaw& flaw = flaws_[output * kRanges + range];
  const double lever = (code - ZeroCode(range)) / (TopCode() - ZeroCode(range));
  return flaw.offset + pull(kCoarseOffset, kFineOffset) +
         (flaw.gain - pull(kCoarseGain, kFineGain)) * lever;
}

double MorvekBoard::VoltsPerCount(unsigned range) const {
  return kRangeTable[range].span.width() / (1 << model_.bits);
}

double MorvekBoard::ZeroCode(unsigned range) const {
  return kRangeTable[range].span.bipolar() ? 1 << (model_.bits - 1) : 0;
}

// The device library loads a range's record when it selects that range.
double MorvekBoard::WorstError(Section /*section*/) const {
  double worst = 0;
  for (unsigned record = 0; record < flaws_.size(); ++record) {
    const unsigned offsets = eeprom_.word(kFirstRecordWord + 2 * record);
    const unsigned gains = eeprom_.word(kFirstRecordWord + 2 * record + 1);
    const Trims trims{gains & 0xFF, gains >> 8, offsets >> 8, offsets & 0xFF};
    for (const double end : {0.0, TopCode()}) {
      worst =
          std::max(worst, std::abs(OutputError(record / kRanges, record % kRanges, trims, end)));
    }
  }
  return worst;
}

// Zero and the top are each met within half a step of the reference, and two steps of a fine trim:
// one for the fraction that the centroid drops, and one for its start at 128 where the trim stands
// at 127. The bottom of a bipolar range shows the error at zero twice and that at the top once.
double MorvekBoard::Limit(Section /*section*/) const {
  const double reference_step = wide() ? kSecondReferenceStep : reference_step_;
  return 3 * (reference_step / 2 / VoltsPerCount(kFinestBipolarRange) + 2 * kFineStep);
}

void MorvekBoard::PowerCycle() {
  eeprom_.PowerCycle();
  reference_dac_.PowerCycle();
  second_reference_dac_.PowerCycle();
  for (SerialDac& dac : trim_dacs_) dac.PowerCycle();
  std::ranges::fill(outputs_, Output{});
  chip_selects_ = kNoneSelected;
  compared_output_ = 0;
}

bool MorvekBoard::Inject(Fault fault) {
  switch (fault) {
    case Fault::kDeadConverter:  // The comparator is this board's converter.
      stuck_status_ = 0;
      return true;
    case Fault::kStuckBusy:  // It never comes to rest.
      stuck_status_ = kMostCount;
      return true;
    case Fault::kTrimOutOfReach:
      flaws_.back().gain = 1.2 * kMidCode * kCoarseStep;
      return true;
    case Fault::kErasedReferences:
      for (unsigned word = 0; word <= kZeroWord; ++word) {
        eeprom_.SetWord(word, 0xFFFF);
        eeprom_.SetWord(kSecondReferenceWords + word, 0xFFFF);
      }
      return true;
    case Fault::kWriteProtected:
      eeprom_.WriteProtect();
      return true;
    default:
      return false;
  }
}

}  // namespace sim
