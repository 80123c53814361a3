/*
 * Finds new factor sets for a PCMCIA card in two ways. FieldCalibrate looks up the board's group,
 * checks the factory's tuples, then measures a bipolar range on the internal references or infers
 * a unipolar one from a calibrated set, and computes the factors. WriteFieldCalFactors instead
 * builds 16-bit sets from the caller's readings and stores them. In the first way, Complete must
 * hold before factory data is used, since the measuring methods dereference the tuples without a
 * test.
 */
#include "manual/pcmcia/cal_field.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "framework/system_version.h"
#include "manual/pcmcia/card_ranges.h"
#include "manual/pcmcia/chain.h"

namespace {

// In the control word: connect an internal reference in place of an input.
constexpr unsigned kFirstReference = 0x1000;   // Near mid-scale.
constexpr unsigned kSecondReference = 0x2000;  // Near 80 % of the span of the 5 V range.

struct BoardGroup {
  std::vector<int> board_types;
  bool sixteen_bit;
  std::span<const CardRange> ranges;
};

// A type that is not known has no ranges.
const BoardGroup& GroupOf(int board_type) {
  // The span decides which ranges Complete checks and FieldCalibrate accepts. The groups all
  // include the +/-5 V range, on which the gain drift of the other bipolar ranges rests.
  static const BoardGroup groups[] = {
      {{0x38, 0x39, 0x4008, 0x4009}, true, std::span(kCardRanges).first(kBipolarRanges)},
      {{0x3A, 0x3B, 0x4006, 0x4007, 0x400B}, false, kCardRanges},
      {{0x3C, 0x400A}, false, std::span(kCardRanges).first(2)},
  };
  static const BoardGroup unknown = {{}, false, {}};
  for (const BoardGroup& group : groups) {
    if (std::ranges::count(group.board_types, board_type) > 0) return group;
  }
  return unknown;
}

struct Readings {
  double mid;
  double upper;
};

// What the factory has left on a card, and the measurements that build on it. All but Complete may
// be used only if that holds.
class FactoryData {
 public:
  // Keeps a reference to the group and pointers to the tuples, so both must outlive this object.
  FactoryData(const BoardGroup& group, const Tuples& tuples)
      : group_(group),
        factors_(FindExtension(tuples, cis::kFactoryFactors)),
        references_(FindExtension(tuples, cis::kFactoryReferences)) {}

  bool Complete() const {
    // The null tests stand first because Record and Excess dereference the tuples. For a group
    // without ranges this is true whatever the tuples hold; FieldCalibrate then stops because it
    // finds no range.
    return std::ranges::all_of(group_.ranges, [this](const CardRange& range) {
      return factors_ != nullptr && references_ != nullptr && Record(range.id).Usable() &&
             std::isfinite(Excess(kSecondReferenceAt)) &&
             (!range.bipolar() || std::isfinite(Excess(range.reference_at)));
    });
  }

  // Only the 5 V range can see both references. The others share its drift in gain.
  std::optional<Readings> MeasureBipolar(const CardRange& range, const Socket& socket) const {
    if (range.id == kFiveVoltRange.id) return MeasureFiveVoltRange(socket);
    const auto first = Measure(kFirstReference, range, socket);
    const auto five_volts = first ? MeasureFiveVoltRange(socket) : std::nullopt;
    if (!five_volts) return std::nullopt;
    // The reference does not lie exactly at mid-scale. If it reads 32775 and its stored excess is
    // 5, the mid reading is 32770.
    const double mid = *first - Excess(range.reference_at);
    const CalRead was = Record(range.id);
    const Readings drift = Drift(kFiveVoltRange.id, *five_volts);
    // The old upper reading moves with this range's own mid, then by the gain drift of the 5 V
    // range. From an old 32768 and 52430, a mid of 32770 and a 5 V drift of 2 at mid and 5 at the
    // upper point give 52430 + 2 + 3 = 52435.
    return Readings{mid, was.UpperReading() + (mid - was.MidReading()) + (drift.upper - drift.mid)};
  }

  Readings InferUnipolar(const CardRange& range, const CalFac& reference) const {
    const CalRead was = Record(range.id);
    const Readings drift =
        Drift(reference.GetRangeId(), {reference.MidReading(), reference.UpperReading()});
    // The reference set's drift is carried over count for count: if it moved by 2 at mid and 5 at
    // the upper point, so does this range.
    return {was.MidReading() + drift.mid, was.UpperReading() + drift.upper};
  }

 private:
  CalRead Record(std::uint8_t range_id) const {
    return {range_id, *factors_, "", group_.sixteen_bit};
  }

  // The counts by which a reference reads above its true point. Not a number beyond the tuple.
  float Excess(std::size_t offset) const {
    const auto data = references_->data();
    // The NAN fails the isfinite tests in Complete, so a tuple that is too short stops the
    // calibration before anything is measured.
    if (offset + sizeof(float) > data.size()) return NAN;
    return std::bit_cast<float>(cis::LittleEndian(data.subspan(offset, sizeof(float))));
  }

  Readings Drift(std::uint8_t range_id, const Readings& now) const {
    const CalRead was = Record(range_id);
    return {now.mid - was.MidReading(), now.upper - was.UpperReading()};
  }

  std::optional<double> Measure(unsigned reference, const CardRange& range,
                                const Socket& socket) const {
    return CalFac::MeasurePoint(reference, range.select_code, socket, group_.sixteen_bit);
  }

  std::optional<Readings> MeasureFiveVoltRange(const Socket& socket) const {
    const auto first = Measure(kFirstReference, kFiveVoltRange, socket);
    // The second point is tried only after the first has answered, which spares another wait on a
    // dead converter.
    const auto second = first ? Measure(kSecondReference, kFiveVoltRange, socket) : std::nullopt;
    if (!second) return std::nullopt;
    // A stuck converter's readings must stay equal, so that their set is not stored.
    if (*first == *second) return Readings{*first, *second};
    return Readings{*first - Excess(kFiveVoltRange.reference_at),
                    *second - Excess(kSecondReferenceAt)};
  }

  const BoardGroup& group_;
  const Tuple* factors_;
  const Tuple* references_;
};

}  // namespace

bool HasFactoryData(int board_type, const Tuples& tuples) {
  return FactoryData(GroupOf(board_type), tuples).Complete();
}

bool CalField::FieldCalibrate(int board_type, unsigned select_code, const CalFac* reference,
                              const Tuples& tuples, const Socket& socket) {
  const BoardGroup& group = GroupOf(board_type);
  const CardRange* range = FindCardRange(select_code, group.ranges);
  const FactoryData factory(group, tuples);
  // True here means only that no conversion failed. The set stays as it was, so callers must look
  // at enabled() to learn whether it was calibrated.
  if (range == nullptr || !factory.Complete()) return true;
  // The unipolar ranges depend on a bipolar set, which must therefore be calibrated first.
  if (!range->bipolar() && (reference == nullptr || !reference->enabled())) return true;

  const std::optional<Readings> readings = range->bipolar()
                                               ? factory.MeasureBipolar(*range, socket)
                                               : factory.InferUnipolar(*range, *reference);
  WriteControlWord(socket, 0);  // Gives the inputs back, also after a failure.
  if (!readings) return false;
  mid_ = readings->mid;
  upper_ = readings->upper;
  // Records whose reference points supplied the gain. The 5 V range has measured both of its own,
  // so its value is left alone.
  if (!range->bipolar()) {
    gain_from_ = reference->GetRangeId();
  } else if (range->id != kFiveVoltRange.id) {
    gain_from_ = kFiveVoltRange.id;
  }
  enabled_ = true;
  // Works from mid_ and upper_, so it comes after they are set. An enabled set can still fail
  // Usable, for example after equal readings.
  ComputeFactors(select_code, group.sixteen_bit, false);
  return true;
}

namespace {

std::vector<dqFieldCal16> FieldSets(const double values[], const unsigned ranges[],
                                    std::size_t count) {
  std::vector<dqFieldCal16> sets;
  for (std::size_t i = 0; i < count; ++i) {
    // The three readings stand in the order of the constructor's mid, low and high. Range 1 takes
    // values[3] to values[5].
    sets.emplace_back(ranges[i], values[3 * i], values[3 * i + 1], values[3 * i + 2]);
  }
  return sets;
}

}  // namespace

FieldWriteResult WriteFieldCalFactors(std::uint32_t socket_number, const double values[],
                                      const unsigned ranges[], std::size_t count) {
  const auto socket = MakeSocket(socket_number, IsWinNT());
  Tuples tuples;
  // A chain without tuples is taken to mean that there is no card in the socket.
  if (ReadCISTuples(*socket, tuples) == 0) return kBoardNotFound;

  std::vector<dqFieldCal16> sets = FieldSets(values, ranges, count);
  // Comes before the store, so that a refused set leaves the card untouched. A record cannot hold
  // the slope flag, and CalRead would take a rising staircase to fall.
  if (AnyRises(AddressesOf(sets))) return kFactorsRise;
  // The tuples are given away here and must not be used afterwards.
  const bool stored = StoreFieldFactors(*socket, std::move(tuples), AddressesOf(sets));
  return stored ? kFactorsWritten : kFactorsNotWritten;
}

std::string FieldRisesText(const double values[], const unsigned ranges[], std::size_t count) {
  // The temporary sets live until RisesText has returned, so their addresses hold throughout the
  // call.
  return RisesText(AddressesOf(FieldSets(values, ranges, count)));
}
