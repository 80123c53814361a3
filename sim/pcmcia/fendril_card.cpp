#include "sim/pcmcia/fendril_card.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "device_interface/converters.h"
#include "platform/system/clock.h"

namespace sim {
namespace {

struct RangeWiring {
  int code;
  unsigned select;  // Bits 8 to 11 of the control word.
};
constexpr RangeWiring kRanges[] = {{1, 8},   {0, 0},   {2, 1},   {3, 2},
                                   {100, 4}, {101, 5}, {102, 6}, {104, 7}};
constexpr std::size_t kAmplifierGains = 4;

constexpr std::uint32_t kDataPort = SocketDriver::kIOBase;
constexpr std::uint32_t kStatusPort = SocketDriver::kIOBase + 4;
constexpr std::uint32_t kControlPort = SocketDriver::kIOBase + 6;
constexpr std::uint16_t kFirstReference = 0x1000;
constexpr std::uint16_t kSecondReference = 0x2000;
constexpr std::uint16_t kDataWaiting = 0x08;
constexpr std::uint16_t kDone = 0x80;
constexpr std::chrono::milliseconds kSettlingTime{15};

constexpr std::uint8_t kFunctionExtension = 0x22;
constexpr std::uint8_t kFactoryFactors = 0x55;
constexpr std::uint8_t kFieldFactors = 0x56;
constexpr std::uint8_t kReferences = 0x57;
constexpr std::size_t kRecordSize = 6;  // Range, rounded offset, offset factor, gain factor.

constexpr char kPlusPin[] = "1";
constexpr char kGroundPin[] = "17";
constexpr int kChannels = 8;

std::chrono::nanoseconds Now() { return sys::Use<sys::Clock>().Elapsed(); }

void Append(std::vector<std::uint8_t>& data, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) data.push_back(value >> 8 * i & 0xFF);
}

}  // namespace

FendrilCard::FendrilCard(FendrilCardModel model, std::uint32_t seed)
    : dqPCMCIABoard(model.type),
      random_(seed),
      memory(random_),
      driver(memory, [this] { return CallFails(); }),
      model_(std::move(model)),
      converter_(model_.bits, random_.Next()),
      node_(model_.name, *this),
      fifo_(3, 0x5550) {  // Left by the last program that used the card.
  FitAI(model_.bits, kChannels);
  node_.ad_plus_pin = kPlusPin;
  node_.ad_gnd_pin = kGroundPin;
  bench().pins = {kPlusPin, kGroundPin};

  // The references lie a few counts of the 5 V range off their points, 0 V and 3 V.
  const double count = SpanOf(dq::kBip5Volts).width() / converter_.counts();
  first_reference_volts_ = random_.Error(3, 8) * count;
  second_reference_volts_ = 3 + random_.Error(3, 8) * count;
  const double drift_in_gain = random_.Error(0.0005, 0.001);
  std::array<double, kAmplifierGains> drift_in_offset;
  for (double& offset : drift_in_offset) offset = random_.Error(4, 12);
  // The offsets after the drift lie apart by twice the limit, so that no range's record can pass
  // for another's.
  const std::vector<double> offsets =
      random_.ErrorsApart(static_cast<int>(model_.ranges), 6, 42, 4);
  for (std::size_t i = 0; i < model_.ranges; ++i) {
    errors_[kRanges[i].code] = {offsets[i] - drift_in_offset[i % kAmplifierGains],
                                -random_.Uniform(0.002, 0.004)};
  }
  factory_tuples = {FactorTuple(), ReferenceTuple()};
  // About half of the cards have no room left for a field tuple in the first area.
  Program(2 * static_cast<unsigned>(random_.Uniform(180, 250)));
  Drift(drift_in_gain, drift_in_offset);
  LoadFactors();
}

void FendrilCard::Program(unsigned end_offset) {
  memory.Program(static_cast<std::uint16_t>(model_.type), factory_tuples, end_offset);
}

CardTuple FendrilCard::FactorTuple() const {
  std::vector<std::uint8_t> data = {kFactoryFactors};
  for (const auto& [range, error] : errors_) {
    std::ranges::copy(RecordOf(range, error), std::back_inserter(data));
  }
  return {kFunctionExtension, data};
}

// A record stands for the error R - 0.5 + (O - distance from mid-scale) / G. A gain error too small
// for a factor takes the largest.
std::vector<std::uint8_t> FendrilCard::RecordOf(int range, const ErrorLine& error) const {
  const double highest = converter_.counts() - 1;
  const double rounded = std::round(error.offset);
  const double codes_per_count = error.gain < -1 / highest ? std::round(-1 / error.gain) : highest;
  std::vector<std::uint8_t> record;
  Append(record, range, 1);
  Append(record, static_cast<int>(rounded), 1);
  Append(record, std::lround((error.offset - rounded + 0.5) * codes_per_count), 2);
  Append(record, static_cast<int>(codes_per_count), 2);
  return record;
}

CardTuple FendrilCard::ReferenceTuple() const {
  std::vector<std::uint8_t> data = {kReferences};
  const auto append_excess = [&](int range, double reference, double point) {
    const double counts =
        errors_.contains(range) ? Level(range, reference) - Level(range, point) : 0;
    Append(data, std::bit_cast<std::uint32_t>(static_cast<float>(counts)), 4);
  };
  for (const RangeWiring& range : std::span(kRanges).first(kAmplifierGains)) {
    append_excess(range.code, first_reference_volts_, 0);
    if (range.code == dq::kBip5Volts) append_excess(range.code, second_reference_volts_, 3);
    Append(data, range.code, 1);
  }
  return {kFunctionExtension, data};
}

// In gain alike on all ranges, and in offset by the amplifier's gain.
void FendrilCard::Drift(double gain, std::span<const double> offsets) {
  for (std::size_t i = 0; i < model_.ranges; ++i) {
    ErrorLine& error = errors_.at(kRanges[i].code);
    error.offset += offsets[i % offsets.size()];
    error.gain += gain;
  }
}

double FendrilCard::Level(int range, double volts) const {
  const double ideal = converter_.Ideal(volts, SpanOf(range));
  return ideal + errors_.at(range).At(ideal - middle());
}

void FendrilCard::LoadFactors() {
  corrections_.clear();
  const CardChain chain = memory.Chain().value_or(CardChain());
  auto tuples = Extensions(chain, kFieldFactors);
  if (tuples.empty()) tuples = Extensions(chain, kFactoryFactors);
  if (tuples.empty()) return;
  for (auto record = std::span(tuples.front()).subspan(1); record.size() >= kRecordSize;
       record = record.subspan(kRecordSize)) {
    const double first_step = record[2] | record[3] << 8;
    const double step = record[4] | record[5] << 8;
    if (step == 0) continue;
    corrections_[record[0]] = {static_cast<std::int8_t>(record[1]) - 0.5 + first_step / step,
                               -1 / step};
  }
}

void FendrilCard::WhilePluggedIn(const std::function<void()>& work) {
  const sys::Installed<sys::Drivers> socket_driver(driver);
  const sys::Installed<sys::Ports> ports(*this);
  work();
}

double FendrilCard::WorstError(Section /*section*/) const {
  if (!memory.Chain() || memory.registers_changed()) return std::numeric_limits<double>::infinity();
  double worst = 0;
  for (const auto& [range, error] : errors_) {
    const ErrorLine correction =
        corrections_.contains(range) ? corrections_.at(range) : ErrorLine();
    for (const double end : {-middle(), middle()}) {
      worst = std::max(worst, std::abs(error.At(end) - correction.At(end)));
    }
  }
  return worst;
}

// A gain factor is a whole number, which costs up to 0.4 counts at the ends of 16 bits, and a field
// record builds on two of the factory's, with 0.25 each. The offset is scaled by the gain error,
// 0.2 counts. Five standard deviations of the averages, carried to the ends, add 0.9.
double FendrilCard::Limit(Section /*section*/) const { return 2; }

void FendrilCard::PowerCycle() {
  compensating_ = true;
  control_word_ = 0;
  LoadFactors();
}

std::vector<std::uint8_t> FendrilCard::Stored() const {
  return {memory.bytes.begin(), memory.bytes.end()};
}

// The places of the codes of the range's record in the tuple whose data lies at `tuple`: the last,
// as the card applies it. None where the tuple has no record of the range.
std::vector<unsigned> FendrilCard::CodePlaces(std::span<const unsigned> tuple, int range) const {
  std::vector<unsigned> found;
  for (auto rest = tuple.subspan(1); rest.size() >= kRecordSize; rest = rest.subspan(kRecordSize)) {
    if (memory.bytes[rest[0]] == range) found.assign(rest.begin() + 1, rest.begin() + kRecordSize);
  }
  return found;
}

// The codes of each range's record in the tuple that the card applies; the factory's is the one
// that it applied before any field calibration. One record serves every channel, and its range byte
// stays.
std::vector<StoredRecord> FendrilCard::StoredRecords(Section /*section*/) const {
  const auto factory = memory.ExtensionPlaces(kFactoryFactors);
  const auto field = memory.ExtensionPlaces(kFieldFactors);
  const auto& applied = field.empty() ? factory : field;
  std::vector<StoredRecord> records;
  if (applied.empty()) return records;
  for (const auto& [range, error] : errors_) {
    const std::vector<unsigned> places = CodePlaces(applied.front(), range);
    if (places.empty()) continue;
    StoredRecord record{.channel = 0, .range = range, .bytes = places};
    record.words = {places[1], places[3]};  // The offset and the gain factor.
    record.word_stride = 2;
    const std::vector<std::uint8_t> flawless = RecordOf(range, ErrorLine());
    record.mid_scale.assign(flawless.begin() + 1, flawless.end());
    if (!field.empty() && !factory.empty()) {
      for (const unsigned place : CodePlaces(factory.front(), range)) {
        record.before.push_back(memory.bytes[place]);
      }
    }
    records.push_back(std::move(record));
  }
  return records;
}

void FendrilCard::Restore(const std::vector<std::uint8_t>& bytes) {
  std::copy_n(bytes.begin(), std::min(bytes.size(), memory.bytes.size()), memory.bytes.begin());
}

bool FendrilCard::Inject(Fault fault) {
  switch (fault) {
    case Fault::kDeadConverter:
      converter_.Kill();
      return true;
    case Fault::kStuckBusy:
      never_ready = true;
      return true;
    case Fault::kTrimOutOfReach:
      errors_.at(dq::kBip10Volts).offset = 200;
      return true;
    case Fault::kErasedReferences:
      std::ranges::fill(std::span(factory_tuples.back().data).subspan(1), 0xFF);
      Program(400);
      return true;
    case Fault::kWriteProtected:
      driver.faults.write_lost = true;
      return true;
    case Fault::kRisingGain:
      // The range whose gain the field calibration measures, so that it can be seen.
      errors_.at(dq::kBip5Volts).gain = random_.Uniform(0.002, 0.004);
      return true;
    default:
      return false;
  }
}

const dqErrResult& FendrilCard::AIn(int channel, int range, std::uint16_t* value) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  if (!errors_.contains(range)) return Fail(dq::kErrBadRange);
  // The input sees what a meter across its pins would: nothing of a source that a wire shorts.
  const auto applied = bench().Across(Unit::kVolts, kPlusPin, kGroundPin);
  double level = Level(range, channel == 0 ? applied.value_or(0) : 0);
  if (compensating_ && corrections_.contains(range)) {
    level -= corrections_.at(range).At(level - middle());
  }
  *value = converter_.Convert(level);
  return Succeed();
}

const dqErrResult& FendrilCard::SetCompAIData(int on) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  compensating_ = on != 0;
  return Succeed();
}

const dqErrResult& FendrilCard::UpdateAICalFactors() {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  ++reloads_;
  LoadFactors();
  return Succeed();
}

std::uint16_t FendrilCard::ConvertAtPorts() {
  const auto* range = std::ranges::find(kRanges, control_word_ >> 8 & 0xFU, &RangeWiring::select);
  if (range == std::end(kRanges) || !errors_.contains(range->code)) return 0;
  double volts = 0;
  if (control_word_ & kFirstReference) volts = first_reference_volts_;
  if (control_word_ & kSecondReference) volts = second_reference_volts_;
  if (Now() - selected_at_ < kSettlingTime) volts /= 2;
  return converter_.Convert(Level(range->code, volts)) << (16 - model_.bits);
}

void FendrilCard::Out16(std::uint32_t port, std::uint16_t value) {
  ++port_accesses_;
  if (port == kControlPort) {
    control_word_ = value;
    selected_at_ = Now();
  } else if (port == kDataPort && !never_ready) {
    fifo_.push_back(ConvertAtPorts());
  }
}

std::uint16_t FendrilCard::In16(std::uint32_t port) {
  ++port_accesses_;
  if (port == kControlPort) return !fifo_.empty() || data_flag_stuck ? kDataWaiting : 0;
  if (port == kStatusPort) return fifo_.empty() ? 0 : kDone;
  if (port != kDataPort || fifo_.empty()) return 0xFFFF;
  const std::uint16_t word = fifo_.front();
  fifo_.erase(fifo_.begin());
  return word;
}

}  // namespace sim
