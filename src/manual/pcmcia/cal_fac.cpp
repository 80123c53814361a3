/*
 * Takes readings from a PCMCIA card's ports and turns them into correction factors. MeasurePoint
 * selects an input, waits and averages ReadADC; ComputeFactors derives a relative gain error from
 * the stored readings, and SetFactors makes the staircase from it. CalRead goes the other way,
 * from a stored record back to readings. The readings must be set before ComputeFactors runs.
 */
#include "manual/pcmcia/cal_fac.h"

#include <algorithm>
#include <cmath>

#include "framework/delay.h"
#include "manual/pcmcia/card_ranges.h"
#include "platform/system/bus.h"

namespace {

// The card's 16-bit ports, from its base.
constexpr std::uint32_t kDefaultBase = 0x300;
constexpr std::uint32_t kDataPort = 0;  // A write starts a conversion.
constexpr std::uint32_t kSetUpPort = 2;
constexpr std::uint32_t kStatusPort = 4;
constexpr std::uint32_t kControlPort = 6;

constexpr std::uint16_t kStatusForSingleConversions = 0x0020;
constexpr std::uint16_t kSetUpForSingleConversions = 0xFF00;
constexpr std::uint16_t kDataWaiting = 0x08;     // In the control port.
constexpr std::uint16_t kConversionDone = 0x80;  // In the status port.

constexpr int kMostPolls = 10'000;
constexpr std::uint32_t kConversionWait = 1 * DQDelay::kUnitsPerMs;
constexpr std::uint32_t kSettlingWait = 20 * DQDelay::kUnitsPerMs;

constexpr std::size_t kMostRecords = 8;

template <class Condition>
bool PollUntil(Condition condition) {
  // The bound keeps a card that does not answer from hanging the caller.
  for (int poll = 0; poll < kMostPolls; ++poll) {
    if (condition()) return true;
  }
  return false;
}

}  // namespace

std::optional<double> CalFac::ReadADC(bool sixteen_bit, const Socket* socket) {
  if (socket != nullptr && !socket->IOBase()) return std::nullopt;
  const std::uint32_t base = socket != nullptr ? *socket->IOBase() : kDefaultBase;
  sys::Ports& ports = sys::Use<sys::Ports>();
  const DQDelay& delay = *DQDelay::Instance();

  ports.Out16(base + kStatusPort, kStatusForSingleConversions);
  ports.Out16(base + kSetUpPort, kSetUpForSingleConversions);
  delay.Delay(kConversionWait);
  const bool drained = PollUntil([&] {
    // Each poll takes a word off the data port before it looks at the flag, so results left from
    // earlier conversions are thrown away and not returned as this one.
    ports.In16(base + kDataPort);
    return (ports.In16(base + kControlPort) & kDataWaiting) == 0;
  });
  if (!drained) return std::nullopt;

  ports.Out16(base + kDataPort, 0);
  delay.Delay(kConversionWait);
  if (!PollUntil([&] { return (ports.In16(base + kStatusPort) & kConversionDone) != 0; })) {
    return std::nullopt;
  }
  const std::uint16_t word = ports.In16(base + kDataPort);
  // A 12-bit result sits in the upper bits of the word: 0x8000 becomes 2048, the mid-scale of
  // k12Bits.
  return sixteen_bit ? word : word >> 4;
}

bool CalFac::WriteControlWord(const Socket& socket, unsigned word) {
  const auto base = socket.IOBase();
  if (base) sys::Use<sys::Ports>().Out16(*base + kControlPort, static_cast<std::uint16_t>(word));
  return base.has_value();
}

std::optional<double> CalFac::MeasurePoint(unsigned channel_bits, unsigned select_code,
                                           const Socket& socket, bool sixteen_bit) {
  if (!WriteControlWord(socket, select_code | channel_bits)) return std::nullopt;
  // The input has just been switched, and readings taken before it settles would spoil the mean.
  DQDelay::Instance()->Delay(kSettlingWait);
  const int readings = sixteen_bit ? 1000 : 200;
  double sum = 0;
  for (int i = 0; i < readings; ++i) {
    const auto reading = ReadADC(sixteen_bit, &socket);
    // One failed conversion discards the whole point, as a mean of fewer readings would not show
    // that the converter had stopped.
    if (!reading) return std::nullopt;
    sum += *reading;
  }
  return sum / readings;
}

void CalFac::ComputeFactors(unsigned select_code, bool sixteen_bit, bool thirteen_bit) {
  const CardRange* range = FindCardRange(select_code);
  range_id_ = range != nullptr ? range->id : kNoRange;
  const Targets& ideal = sixteen_bit ? k16Bits : thirteen_bit ? k13Bits : k12Bits;
  // The error at the upper point less that at mid-scale, over the ideal distance. On 16 bits,
  // readings 2 counts high at mid and 21.6608 high at the upper point give 19.6608 / 19660.8 =
  // 0.001.
  SetFactors(((upper_ - ideal.upper) - (mid_ - ideal.mid)) / (ideal.upper - ideal.mid), ideal);
}

// Everything stays a double until it is known to fit: a gain error near 0 makes the steps huge.
void CalFac::SetFactors(double gain_error, const Targets& targets) {
  const double deviation = mid_ - targets.mid;
  const double offset = deviation - deviation * gain_error;
  // Equal readings mean that the converter did not follow its input. The gain factor of 0 makes
  // Usable false.
  if (mid_ == upper_ || !std::isfinite(offset)) {
    gain_factor_ = offset_factor_ = 0;
    rounded_offset_ = 0;
    slope_flag_ = 0;
    return;
  }
  // Rounds halves away from 0: 1.998 becomes 2, and -1.5 becomes -2.
  const double rounded = std::trunc(offset > 0 ? offset + 0.5 : offset - 0.5);
  offset_fits_ = rounded >= INT8_MIN && rounded <= INT8_MAX;
  rounded_offset_ = static_cast<std::int8_t>(offset_fits_ ? rounded : 0);

  const double highest = targets.highest_factor;
  double first_step = highest;
  if (gain_error < 0) {
    first_step = std::trunc(0.5 - (offset - rounded + 0.5) / gain_error);
    slope_flag_ = 0;
  } else if (gain_error > 0) {
    // The distance from mid-scale at which the error reaches the next half count. With a deviation
    // of 2 and a gain error of 0.001, the offset is 1.998 and the first step (2.5 - 1.998) / 0.001
    // = 502 codes away. The next ones follow every 1 / 0.001 = 1000 codes.
    first_step = std::trunc((rounded + 0.5 - offset) / gain_error + 0.5);
    slope_flag_ = 1;
  }
  first_step = std::clamp(first_step, 0.0, highest);

  double step = first_step;
  // Below mid-scale, the limit keeps both factors together within the highest code. A first step
  // from there up to the highest factor lies past the end of the upper half: on 16 bits, 40000 is
  // stored as offset factor 32768 and gain factor 40000. Without a gain error both factors are the
  // highest.
  if (first_step < targets.mid) {
    step = std::min(1 / std::abs(gain_error) + 0.5, highest - first_step);
  } else if (first_step < highest) {
    first_step = targets.mid;
  }
  offset_factor_ = static_cast<std::uint32_t>(first_step);
  gain_factor_ = static_cast<std::uint32_t>(step);
}

CalRead::CalRead(std::uint8_t range_id, const Tuple& range_tuple, tovString name, bool sixteen_bit)
    : CalFac(std::move(name)) {
  const auto data = range_tuple.data();
  // Records follow one leading byte. The loop ends at the last whole record, so a tuple that is
  // cut short is not read past its end.
  for (std::size_t i = 0; i < kMostRecords && 1 + (i + 1) * cis::kRecordSize <= data.size(); ++i) {
    const auto record = data.subspan(1 + i * cis::kRecordSize, cis::kRecordSize);
    if (record[0] != range_id) continue;
    range_id_ = range_id;
    rounded_offset_ = static_cast<std::int8_t>(record[1]);
    offset_factor_ = cis::LittleEndian(record.subspan(2, 2));
    gain_factor_ = cis::LittleEndian(record.subspan(4, 2));
    break;
  }
  // Must come before the division by the gain factor below.
  if (!Usable()) return;

  // Without a slope flag the staircase is taken to fall.
  const Targets& ideal = sixteen_bit ? k16Bits : k12Bits;
  const auto reading_at = [&](double code) {
    const double steps = ((code - ideal.mid) - offset_factor_) / gain_factor_;
    // Undoes SetFactors for a falling staircase. A record with offset 2 and factors 502 and 1000
    // gives, at 16-bit mid-scale, 32768 + 2 - 0.5 + 0.502 = 32770.002.
    return code - (steps + 0.5 - rounded_offset_);
  };
  mid_ = reading_at(ideal.mid);
  upper_ = reading_at(ideal.upper);
}

dqFieldCal16::dqFieldCal16(unsigned range_code, double mid, double low, double high) {
  mid_ = mid;
  low_ = low;
  upper_ = high;
  ComputeFactors(range_code, true, false);
  enabled_ = true;
}

void dqFieldCal16::ComputeFactors(unsigned range_code, bool /*sixteen_bit*/,
                                  bool /*thirteen_bit*/) {
  constexpr double kIdealLow = 13107.2;
  range_id_ = static_cast<std::uint8_t>(range_code);
  const double at_mid = mid_ - k16Bits.mid;
  const double above = (at_mid - (upper_ - k16Bits.upper)) / (k16Bits.mid - k16Bits.upper);
  const double below = ((low_ - kIdealLow) - at_mid) / (kIdealLow - k16Bits.mid);
  // The mean of the gain errors of the two halves, so that a bend at mid-scale is shared between
  // them. Errors of -17.6608, 2 and 21.6608 counts at low, mid and upper give 0.001 for each half.
  SetFactors((above + below) / 2, k16Bits);
}
