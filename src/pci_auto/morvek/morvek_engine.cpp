/*
 * Calibrates the outputs against a reference with a comparator, and keeps the trim codes in
 * EEPROM. DoDACCal searches both offset trims at zero and then both gain trims at full scale. Each
 * search bisects in CalibrateDAC and, where the comparator toggles, lets FindCentroid pick the
 * middle. CalibrateAll repeats this for all outputs and ranges, then stores the records and reads
 * them back. Serial writes also switch the comparator's input, so writes to the trim and reference
 * DACs have to carry the output number.
 */
#include "pci_auto/morvek/morvek_engine.h"

#include <algorithm>
#include <utility>

#include "device_interface/log_stream.h"
#include "framework/result_texts.h"
#include "pci_auto/engine/step_search.h"

// One of an output's four trims.
struct dqCalMorvek::Trim {
  // Two outputs share a chip: output 3 has channels 4 to 7 of chip 1, its fine offset being
  // channel 7.
  std::uint8_t ChannelFor(unsigned output) const { return output % 2 * 4 + channel; }

  static const Trim kCoarseOffset;
  static const Trim kFineOffset;
  static const Trim kCoarseGain;
  static const Trim kFineGain;

  std::uint8_t channel;  // Among the output's four.
  std::uint8_t dqMorvekCalCoeff::*code;
  std::uint32_t settle;
  std::uint32_t settle2;
};

const dqCalMorvek::Trim dqCalMorvek::Trim::kCoarseOffset{2, &dqMorvekCalCoeff::b1, 7500, 7500};
const dqCalMorvek::Trim dqCalMorvek::Trim::kFineOffset{3, &dqMorvekCalCoeff::b0, 12500, 25000};
const dqCalMorvek::Trim dqCalMorvek::Trim::kCoarseGain{1, &dqMorvekCalCoeff::b3, 10000, 10000};
const dqCalMorvek::Trim dqCalMorvek::Trim::kFineGain{0, &dqMorvekCalCoeff::b2, 15000, 30000};

// Near its threshold the comparator toggles, and the board counts how often.
struct dqCalMorvek::Status {
  unsigned count() const { return bits & 0x1F; }
  bool doubled() const { return (bits & 0x20) != 0; }
  bool comparator() const { return (bits & 0x40) != 0; }
  bool toggling() const { return count() > 1 || doubled(); }
  // Bits 0x6C hold a count of 12, doubled, so the weight is 24. The doubled flag with a count of 0
  // passes as toggling yet weighs 0.
  unsigned weight() const { return doubled() ? 2 * count() : count(); }

  std::uint16_t bits;
};

namespace {

struct Range {
  const char* name = "";
  std::uint16_t control_bits = 0;
  unsigned reference_word = 0;
  bool bipolar = false;
};

constexpr Range kRangeTable[dqCalMorvek::kRanges] = {
    {"+/-10 Volt", 0x0C0, 1, true}, {"+/-5 Volt", 0x080, 3, true}, {"+/-2.5 Volt", 0x000, 5, true},
    {"0-10 Volt", 0x1C0, 0, false}, {"0-5 Volt", 0x180, 2, false}, {"0-2.5 Volt", 0x100, 4, false},
};
constexpr unsigned kRestingRange = 5;
constexpr unsigned kCalibrationMode = 2;

constexpr std::uint16_t kReferenceDacSelect = 0x7C;
constexpr std::uint16_t kEepromSelect = 0x7F;
constexpr std::uint16_t kTrimDacSelects[] = {0x7A, 0x76, 0x6E, 0x5E};
constexpr std::uint32_t kFirstRecordWord = 7;

constexpr std::uint8_t kMidCode = 0x80;
constexpr std::uint8_t kIdleCode = 0x7F;  // Of a trim that waits for its search.
constexpr int kTopCode = 255;
constexpr int kEndMargin = 2;  // A code nearer than this to either end has not found its place.

constexpr std::uint32_t kDelayBeforeSearch = 140 * DQDelay::kUnitsPerMs;
constexpr std::uint32_t kCountingDelay = 10 * DQDelay::kUnitsPerMs;
constexpr std::uint32_t kScanDelay = 100 * DQDelay::kUnitsPerMs;

// An index past the table gives an empty name and zero words, so the lookups built on this need no
// check.
Range RangeAt(unsigned range) {
  return range < dqCalMorvek::kRanges ? kRangeTable[range] : Range{};
}

// Every write to the serial data register also chooses the comparator's input.
std::uint16_t ComparatorInput(unsigned output) { return output << 1; }

// Bit 7 is always set, so a failure is never 0 even if all four arguments are; the callers test
// for non-zero. Code 1 on range 2, output 3, channel 6 gives 0x010203E0.
std::uint32_t Failure(std::uint8_t code, std::uint8_t range, std::uint8_t output,
                      std::uint8_t channel) {
  return std::uint32_t{code} << 24 | range << 16 | output << 8 | 0x80 | channel << 4;
}

}  // namespace

dqCalMorvek::dqCalMorvek(dqBoard* board, dqPCIAddressHelper* addresses, DQDelay* delay,
                         unsigned outputs)
    : board_(board), register_base_(addresses->BaseAddress(2)), delay_(delay), outputs_(outputs) {
  dqCalMorvek::CreateDevices();
}

void dqCalMorvek::CreateDevices() {
  auto owned = std::make_unique<dqICCalDevHelper>(board_, register_base_, delay_);
  dqCalDevHelper* const registers = owned.get();
  devices_ = std::make_unique<Devices>(
      Devices{std::move(owned), OnSerialLines<dqPCIREFDAC>(registers, kReferenceDacSelect),
              OnSerialLines<dqPCIEEPROM>(registers, kEepromSelect)});
  // One chip serves two outputs and there are four selects, so `outputs_` has to be even and at
  // most eight.
  for (unsigned pair = 0; pair < outputs_ / 2; ++pair) {
    devices_->trim_dacs.push_back(
        OnSerialLines<dqPCIDAC8800XY>(registers, kTrimDacSelects[pair], /*data_bit_position=*/0));
  }
  for (unsigned i = 0; i < outputs_ * kRanges; ++i) {
    // Records take two words each, in the order in which Record() indexes them: record 8 starts at
    // word 23.
    devices_->records.emplace_back(kFirstRecordWord + 2 * i);
  }
}

std::uint32_t dqCalMorvek::DoDACCal(unsigned output, unsigned range) {
  const TabIt scope = EnterSearch("dqCalMorvek::DoDACCal");
  lout(kLogStep) << "DAC Channel: " << output << endl;
  lout(kLogStep) << "Range Index: " << range << endl;
  if (output >= outputs_ || range >= kRanges) return Failure(0, range, output, 0);

  // SelectComparator, WriteDACData and SearchTrim all go by this member, so it is set before them.
  selected_output_ = output;
  SelectComparator();
  dqMorvekCalCoeff& record = Record(output, range);
  record.b0 = record.b1 = record.b2 = record.b3 = kMidCode;
  // Both gains wait near the middle while the offsets are sought, so codes left from an earlier
  // run cannot distort them.
  WriteTrim(output, Trim::kCoarseGain.ChannelFor(output), kIdleCode);
  WriteTrim(output, Trim::kFineGain.ChannelFor(output), kIdleCode);

  const unsigned codes = 1u << resolution_;
  SetZeroReference(range, output);
  WriteDACControl(range, output, kCalibrationMode);
  // The offset is searched where the output should be 0 V, as the gain has almost no effect there:
  // code 0, or half way on a bipolar range. With 12 bits that is 2048, and full scale below is
  // 4095.
  WriteDACData(RangeAt(range).bipolar ? codes / 2 : 0);
  WriteTrim(output, Trim::kFineOffset.ChannelFor(output), kIdleCode);
  WriteTrim(output, Trim::kCoarseOffset.ChannelFor(output), kMidCode);
  if (const auto failure = SearchTrim(Trim::kCoarseOffset, range, offset_polarity_)) return failure;
  if (const auto failure = SearchTrim(Trim::kFineOffset, range, offset_polarity_)) return failure;

  // Gain comes after offset, since at full scale an offset error would be taken for a gain error.
  SetFullScaleReference(range, output);
  WriteDACData(codes - 1);
  if (const auto failure = SearchTrim(Trim::kCoarseGain, range, gain_polarity_)) return failure;
  return SearchTrim(Trim::kFineGain, range, gain_polarity_);
}

std::uint32_t dqCalMorvek::CalibrateAll() {
  for (unsigned step = 0; step < outputs_ * kRanges; ++step) {
    // The first failure returns before anything is stored, so the EEPROM keeps its former codes.
    if (const std::uint32_t failure = DoDACCal(step / kRanges, step % kRanges)) return failure;
  }
  return StoreDACCoefficients() == 0 ? kCalOk : kStoreFailed;
}

std::uint32_t dqCalMorvek::SearchTrim(const Trim& trim, unsigned range, bool polarity) {
  const std::uint8_t channel = trim.ChannelFor(selected_output_);
  const std::uint8_t code = CalibrateDAC(trim.settle, trim.settle2, polarity, channel);
  // Recorded even if the code is then refused. Codes 2 to 253 pass.
  Record(selected_output_, range).*trim.code = code;
  const bool found = code >= kEndMargin && code <= kTopCode - kEndMargin;
  return found ? 0 : Failure(code, range, selected_output_, channel);
}

// Bisects from the middle: seven steps from 64 down to 1 keep the code between 1 and 255, so it
// cannot wrap. The first status is read before any write, so the caller must have left the trim
// near the middle. Toggling means the threshold is close, and FindCentroid finishes; otherwise the
// code after the last step is returned without another reading.
std::uint8_t dqCalMorvek::CalibrateDAC(std::uint32_t settle, std::uint32_t /*settle2*/,
                                       bool polarity, std::uint8_t channel) {
  const TabIt scope = EnterSearch("dqCalMorvek::CalibrateDAC");
  std::uint8_t code = kMidCode;
  delay_->Delay(kDelayBeforeSearch);
  for (int step = kMidCode / 2; step >= 1; step /= 2) {
    const Status status = ReadStatus();
    if (status.toggling()) {
      FindCentroid(code, channel, status.weight());
      break;
    }
    code += status.comparator() == polarity ? step : -step;
    lout(kLogStep) << "OffsetCode=" << code << endl;
    WriteTrim(selected_output_, channel, code);
    delay_->Delay(settle);
  }
  return code;
}

// The threshold lies in the middle of the codes at which the comparator toggles.
void dqCalMorvek::FindCentroid(std::uint8_t& code, std::uint8_t channel, unsigned first_weight) {
  unsigned weights = first_weight;
  unsigned moments = first_weight * code;
  // Walks up and then down until the weight falls to 1 or 0 or the codes run out; that last weight
  // still counts. Weights 1, 4, 2 and 1 at codes 119 to 122 sum to 8 and their moments to 963, so
  // the result is 963 / 8 = 120, the fraction dropped.
  for (const int direction : {1, -1}) {
    unsigned weight = first_weight;
    for (int at = code + direction; weight > 1 && at >= 0 && at <= kTopCode; at += direction) {
      WriteTrim(selected_output_, channel, at);
      delay_->Delay(kScanDelay);
      weight = ReadStatus().weight();
      weights += weight;
      moments += weight * at;
    }
  }
  // The sum is 0 when the doubled flag came with a count of 0; the code then stays. The write
  // below is needed either way, as a scan leaves the trim on a neighbouring code.
  if (weights != 0) code = moments / weights;
  WriteTrim(selected_output_, channel, code);
  delay_->Delay(kScanDelay);
}

// Only the second reading counts: it covers the time since the first.
dqCalMorvek::Status dqCalMorvek::ReadStatus() {
  devices_->registers->Inw(kStatus);
  delay_->Delay(kCountingDelay);
  return {devices_->registers->Inw(kStatus)};
}

void dqCalMorvek::WriteTrim(unsigned output, std::uint8_t channel, std::uint8_t code) {
  dqPCIDAC8800XY& dac = devices_->trim_dacs[output / 2];
  // Set before each write, because the frame also chooses the comparator's input; otherwise the
  // next status could belong to another output. Output 3 sends 6.
  dac.dataPattern = ComparatorInput(output);
  dac.Write(channel, code);
}

dqMorvekCalCoeff& dqCalMorvek::Record(unsigned output, unsigned range) {
  return devices_->records[output * kRanges + range];
}

// Loads one range on all outputs, reading each record from the EEPROM just before its four codes
// are written. An unknown range is ignored without notice.
void dqCalMorvek::LoadDACCoefficients(unsigned range) {
  if (range >= kRanges) return;
  for (unsigned output = 0; output < outputs_; ++output) {
    ReadDACCoefficients(output * kRanges + range);
    for (const Trim& trim :
         {Trim::kCoarseGain, Trim::kFineGain, Trim::kCoarseOffset, Trim::kFineOffset}) {
      WriteTrim(output, trim.ChannelFor(output), Record(output, range).*trim.code);
    }
  }
}

void dqCalMorvek::ReadDACCoefficients(unsigned record) {
  if (record < devices_->records.size()) devices_->records[record].Read(&devices_->eeprom);
}

int dqCalMorvek::StoreDACCoefficients() {
  const TabIt scope = EnterSearch("dqCalMorvek::StoreDACCoefficients");
  for (const dqMorvekCalCoeff& record : devices_->records) {
    record.Write(&devices_->eeprom);
    delay_->Delay(DQDelay::kUnitsPerMs);
  }
  // The EEPROM acknowledges nothing: only what reads back as written was stored.
  const bool held = std::ranges::all_of(devices_->records, [this](const dqMorvekCalCoeff& record) {
    // The read-back goes into a copy, so the codes in memory survive a failed store.
    dqMorvekCalCoeff stored = record;
    stored.Read(&devices_->eeprom);
    return stored.b0 == record.b0 && stored.b1 == record.b1 && stored.b2 == record.b2 &&
           stored.b3 == record.b3;
  });
  return held ? 0 : kStoreFailed;
}

void dqCalMorvek::SetFullScaleReference(unsigned range, unsigned output) {
  LoadReference(devices_->reference_dac, dqPCIVREF(ReferenceIndex(range)), output);
}

void dqCalMorvek::SetZeroReference(unsigned /*range*/, unsigned output) {
  LoadReference(devices_->reference_dac, dqPCIVREF(kZeroReferenceWord), output);
}

// Reading the EEPROM moves the comparator to output 0. The DAC's frame brings it back.
void dqCalMorvek::LoadReference(dqPCIREFDAC& dac, dqPCIVREF word, unsigned output) {
  const std::uint16_t code = word.Read(&devices_->eeprom);
  dac.dataPattern = ComparatorInput(output);
  dac.Write(code);
}

void dqCalMorvek::SelectComparator() {
  devices_->registers->Outw(kSerialData, ComparatorInput(selected_output_));
}

void dqCalMorvek::WriteDACControl(unsigned range, unsigned output, unsigned mode) {
  // Range 1 (0x080), output 3 and mode 2 give 0x08E.
  devices_->registers->Outw(kDACControl, RangeControlBits(range) | output << 2 | mode);
}

void dqCalMorvek::WriteDACData(std::uint16_t code) {
  devices_->registers->Outw(kFirstDACData + 2 * selected_output_, code);
}

void dqCalMorvek::InitDAC(unsigned output) {
  WriteDACControl(kRestingRange, output, kCalibrationMode);
}

unsigned dqCalMorvek::ReferenceIndex(unsigned range) const { return RangeAt(range).reference_word; }

const char* dqCalMorvek::RangeName(unsigned range) const { return RangeAt(range).name; }

std::uint16_t dqCalMorvek::RangeControlBits(unsigned range) const {
  return RangeAt(range).control_bits;
}
