/*
 * Simulates a data acquisition board at its memory-mapped registers, with analog flaws that trim
 * codes can take out. Construction draws reference voltages and flaws from a seeded generator.
 * Trim codes then count in two places: those shifted to the chips through the calibration register
 * alter what is measured, while those in the EEPROM decide the worst error reported. A start write
 * fixes one level from the multiplexer, the input range and the trims, and each FIFO read turns
 * that level into a new sample. Flaws are kept by the first EEPROM word of a range, so ranges with
 * the same first word share them.
 */
#include "sim/paced/paced_board.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "device_interface/converters.h"

namespace sim::paced {
namespace {

// Byte offsets from kRegisters. The registers are 16 bits wide, so Register() halves an offset to
// index its array. The divider and the count each continue in the register two bytes up, which
// holds their high half.
enum Offset : std::uint32_t {
  kStatus = 0x00,
  kControl0 = 0x10,
  kControl1 = 0x12,
  kCalibration = 0x14,
  kDivider = 0x16,
  kCount = 0x1E,
  kStart = 0x22,
  kInputControl = 0x28,
  kFifoClear = 0x2A,
  kOutputControl = 0x52,
  kOutputData = 0x70,
  kFifo = 0x200,
};

constexpr std::uint16_t kArmed = 0x8000;         // In kControl0.
constexpr std::uint16_t kGateOpen = 0x40;        // In kControl1.
constexpr std::uint16_t kSerialData = 0x80;      // In kCalibration.
constexpr std::uint16_t kSerialClock = 0x100;    // In kCalibration.
constexpr std::uint16_t kOutputsEnabled = 0x80;  // In kOutputControl.
constexpr std::uint32_t kFifoSamples = 8192;
constexpr std::chrono::nanoseconds kPacerTick{25};

constexpr int kInputChannels = 16;
constexpr int kMidCode = 128;
// EEPROM layout in 16-bit words: 48 to 77 hold the references as floats of two words each, and 78
// to 119 the trim codes, two to a word.
constexpr int kFirstReferenceWord = 48;
constexpr int kFirstCodeWord = 78;
constexpr int kEndOfCodeWords = 120;
constexpr double kPreGainSpan = 0.1;

// Flaws, in codes of the coarsest trim.
constexpr double kLeastFlaw = 15;
// Within reach of an 8-bit trim, which can move 128 codes down from mid-scale and 127 up.
constexpr double kMostFlaw = 70;
constexpr double kFlawOutOfReach = 400;

int AddressBits(ChipWiring::Part part) {
  using enum ChipWiring::Part;
  return part == kAd8804 ? 4 : part == kDac8800 ? 3 : 2;
}

// The pointer leads into the path's own vector. Null means that the control bits select no range,
// which callers must handle.
const Range* FindRange(const Path& path, int control) {
  const auto range = std::ranges::find(path.ranges, control, &Range::control);
  return range != path.ranges.end() ? &*range : nullptr;
}

// The share of an adjustment that shows at a voltage.
double Weight(Adjustment::Moves moves, Span span, double volts) {
  switch (moves) {
    case Adjustment::Moves::kGain:
      // Nothing at 0 V and most at the ends: on a span from -5 V to 5 V it runs from -0.5 to 0.5,
      // the half by which DrawFlaws weighs a gain.
      return volts / span.width();
    case Adjustment::Moves::kPreGainOffset:
      // The same at every voltage, but larger on narrow ranges: 1 on a span 0.1 V wide and 0.01 on
      // one of 10 V.
      return kPreGainSpan / span.width();
    case Adjustment::Moves::kUnipolarOffset:
      return span.bipolar() ? 0 : 1;
    default:
      return 1;
  }
}

}  // namespace

// The base class reads `model` before it is moved into model_. From then on only model_ may be
// used. The converter takes its seed from random_, which therefore has to be declared before it.
PacedBoard::PacedBoard(Model model, std::uint32_t seed)
    : dqJovarkKx(model.types.front(), {kBridge, 0xE000, kRegisters}),
      model_(std::move(model)),
      random_(seed),
      converter_(model_.input.bits, random_.Next()),
      node_(model_.name, *this),
      revision_(seed % 2) {
  FitAI(model_.input.bits, kInputChannels);
  FitAO(model_.output.bits, kOutputs);
  for (const ChipWiring& chip : model_.chips) chips_.emplace_back(AddressBits(chip.part), 8);
  for (int word = kFirstCodeWord; word < kEndOfCodeWords; ++word) eeprom().SetWord(word, 0x8080);
  // The order of these three calls fixes which draws each gets, so changing it gives every seed a
  // different board.
  FitReferences();
  DrawFlaws(Section::kInput);
  DrawFlaws(Section::kOutput);
}

void PacedBoard::FitReferences() {
  source_volts_[model_.multiplexer.ground] = 0;
  for (const Reference& reference : model_.multiplexer.references) {
    // Rounded to a float before it is used, so that the true voltage and the one stored in the
    // EEPROM are exactly equal.
    const auto volts = static_cast<float>(reference.volts * random_.Uniform(0.9995, 1.0005));
    source_volts_[reference.source] = volts;
    eeprom().SetFloat(kFirstReferenceWord + 2 * (reference.number - 1), volts);
  }
}

// Of the offset and the gain, the one with the most counts to a coarse code keeps any two sets of
// codes apart: the flaws that it takes out differ by twice the limit at the end of the range where
// it weighs most, so that no range's or output's codes can take out another's.
void PacedBoard::DrawFlaws(Section section) {
  const Path& path = PathOf(section);
  std::vector<int> records;
  for (const Channel& channel : ChannelsOf(section)) {
    // Ranges that share a first word share one set of codes, so they get one set of flaws and
    // count once.
    if (std::ranges::count(records, channel.first_word()) == 0) {
      records.push_back(channel.first_word());
    }
  }
  std::optional<std::size_t> kept;
  double gap = 0;
  for (std::size_t i = 0; i < path.adjustments.size(); ++i) {
    const Adjustment& adjustment = path.adjustments[i];
    const double weight = adjustment.moves == Adjustment::Moves::kOffset ? 1
                          : adjustment.moves == Adjustment::Moves::kGain ? 0.5
                                                                         : 0;
    // How many codes of the coarse trim make up twice the limit. With a limit of 3 and 0.5 counts
    // per code, an offset needs 6 / 0.5 = 12 codes and a gain 6 / 0.25 = 24. A weight of 0 gives
    // no usable gap and is ruled out below.
    const double codes = 2 * path.limit / (weight * std::abs(adjustment.trims[0].counts_per_code));
    if (weight > 0 && (!kept || codes < gap)) {
      kept = i;
      gap = codes;
    }
  }
  const std::vector<double> apart =
      kept && records.size() > 1
          ? random_.ErrorsApart(static_cast<int>(records.size()), kLeastFlaw, kMostFlaw, gap)
          : std::vector<double>();
  for (std::size_t record = 0; record < records.size(); ++record) {
    std::vector<double>& flaws = flaws_[records[record]];
    for (std::size_t i = 0; i < path.adjustments.size(); ++i) {
      // Without a kept adjustment, or with a single record, there is nothing to keep apart, and
      // every flaw is drawn independently.
      const double codes =
          i == kept && !apart.empty() ? apart[record] : random_.Error(kLeastFlaw, kMostFlaw);
      // Flaws are appended in the order of the path's adjustments, and Error() reads them back in
      // that order. A second call for a section would append behind the first set, where Error()
      // never looks.
      flaws.push_back(codes * path.adjustments[i].trims[0].counts_per_code);
    }
  }
}

void PacedBoard::SetRightCode(Section section, unsigned adjustment, double code) {
  for (const Channel& channel : ChannelsOf(section)) {
    // Error() adds (code - 128) times the counts per code, so this flaw cancels at `code`. For
    // code 100 at 0.5 counts per code the flaw is 14, and the trim then adds -14. Finer trims have
    // to stay at mid-scale for the sum to be 0.
    flaws_[channel.first_word()].at(adjustment) =
        (kMidCode - code) * channel.path.adjustments[adjustment].trims[0].counts_per_code;
  }
}

void PacedBoard::SetOutputRightCode(int output, unsigned range, unsigned adjustment, double code) {
  const Path& path = model_.output;
  // Any range with the same first word gets this flaw too, since they share the entry.
  flaws_[path.ranges.at(range).first_word[output]].at(adjustment) =
      (kMidCode - code) * path.adjustments[adjustment].trims[0].counts_per_code;
}

const Path& PacedBoard::PathOf(Section section) const {
  return section == Section::kInput ? model_.input : model_.output;
}

// Channels come output by output, each with its ranges in the order of the path; the input counts
// as a single output 0. They hold references into model_, so they are valid only as long as the
// board.
std::vector<PacedBoard::Channel> PacedBoard::ChannelsOf(Section section) const {
  const Path& path = PathOf(section);
  std::vector<Channel> channels;
  for (int output = 0; output < (section == Section::kInput ? 1 : kOutputs); ++output) {
    for (const Range& range : path.ranges) channels.push_back({path, range, output});
  }
  return channels;
}

unsigned PacedBoard::StoredCode(const Channel& channel, const Trim& trim) const {
  const std::uint16_t word = bridge_.eeprom().word(channel.first_word() + trim.word);
  return trim.byte == Trim::Byte::kHigh ? word >> 8 : word & 0xFF;
}

std::vector<StoredRecord> PacedBoard::StoredRecords(Section section) const {
  std::vector<StoredRecord> records;
  const std::vector<Channel> channels = ChannelsOf(section);
  for (const Channel& channel : channels) {
    // Compares ranges by address, so the same range on another output does not count as shared.
    const auto shared = [&](const Channel& other) {
      return &other.range != &channel.range && other.first_word() == channel.first_word();
    };
    // Once a channel has a record for all ranges, its remaining ranges would only repeat the same
    // bytes.
    if (std::ranges::any_of(records, [&](const StoredRecord& record) {
          return record.channel == channel.output && record.range == -1;
        })) {
      continue;
    }
    StoredRecord& record = records.emplace_back(
        StoredRecord{.channel = channel.output,
                     .range = std::ranges::any_of(channels, shared)
                                  ? -1
                                  : static_cast<int>(&channel.range - channel.path.ranges.data())});
    for (const Adjustment& adjustment : channel.path.adjustments) {
      for (const Trim& trim : adjustment.trims) {
        // Places are byte addresses, low byte first: a trim in word 81 has its word at 162, its
        // low byte at 162 and its high byte at 163.
        const auto word = static_cast<unsigned>(2 * (channel.first_word() + trim.word));
        record.bytes.push_back(word + (trim.byte == Trim::Byte::kHigh ? 1 : 0));
        record.mid_scale.push_back(kMidCode);
        // Two trims can sit in the two halves of one word, which is then listed once.
        if (std::ranges::count(record.words, word) == 0) record.words.push_back(word);
      }
    }
  }
  return records;
}

// Each adjustment starts from its flaw, adds what its trims do at their distance from mid-scale,
// and counts by its weight at this voltage. The codes come from the chips for a measurement and
// from the EEPROM for a verdict on the calibration.
double PacedBoard::Error(const Channel& channel, double volts, Codes codes) const {
  auto flaw = flaws_.at(channel.first_word()).begin();
  double error = 0;
  for (const Adjustment& adjustment : channel.path.adjustments) {
    double left = *flaw++;
    for (const Trim& trim : adjustment.trims) {
      const int code = codes == Codes::kStored
                           ? StoredCode(channel, trim)
                           : chips_[trim.chip].code(trim.channel[channel.output]);
      left += (code - kMidCode) * trim.counts_per_code;
    }
    error += left * Weight(adjustment.moves, channel.range.span, volts);
  }
  return error;
}

double PacedBoard::WorstError(Section section) const {
  double worst = 0;
  for (const Channel& channel : ChannelsOf(section)) {
    // The error is linear in the voltage, so its largest size lies at one end of the span.
    for (const double volts : {channel.range.span.low, channel.range.span.high}) {
      worst = std::max(worst, std::abs(Error(channel, volts, Codes::kStored)));
    }
  }
  return worst;
}

void PacedBoard::WhilePluggedIn(const std::function<void()>& work) {
  // One set of input trims serves every range, so only the first range's codes are loaded here.
  // For another range, the program has to write that range's codes to the chips itself.
  const Channel input = ChannelsOf(Section::kInput).front();
  for (const Adjustment& adjustment : input.path.adjustments) {
    for (const Trim& trim : adjustment.trims) {
      chips_[trim.chip].Set(trim.channel[0], StoredCode(input, trim));
    }
  }
  // Registers answer only while this object lives, so it must outlast the call to `work`.
  const sys::Installed<sys::MappedMemory> mapped(*this);
  work();
}

// The flaws, the reference voltages and the count of acquisitions are left alone.
void PacedBoard::PowerCycle() {
  bridge_.PowerCycle();
  for (SerialDac& chip : chips_) chip.PowerCycle();
  registers_.fill(0);
  acquiring_.Stop();
  samples_left_ = 0;
}

bool PacedBoard::MisstateReferences(double ratio) {
  for (const Reference& reference : model_.multiplexer.references) {
    const int word = kFirstReferenceWord + 2 * (reference.number - 1);
    // Changes the stored value only. The multiplexer goes on delivering the true voltage, so the
    // two disagree by `ratio`.
    eeprom().SetFloat(word, static_cast<float>(eeprom().FloatAt(word) * ratio));
  }
  return true;
}

void PacedBoard::SetReference(int number, double volts) {
  for (const Reference& reference : model_.multiplexer.references) {
    if (reference.number != number) continue;
    source_volts_[reference.source] = static_cast<float>(volts);
    eeprom().SetFloat(kFirstReferenceWord + 2 * (number - 1), static_cast<float>(volts));
  }
}

std::vector<std::vector<unsigned>> PacedBoard::StoredReferences() const {
  std::vector<std::vector<unsigned>> references;
  for (const Reference& reference : model_.multiplexer.references) {
    // Word numbers, not byte addresses as in StoredRecords: reference 2 gives 50 and 51.
    const auto word = static_cast<unsigned>(kFirstReferenceWord + 2 * (reference.number - 1));
    references.push_back({word, word + 1});
  }
  return references;
}

bool PacedBoard::Inject(Fault fault) {
  switch (fault) {
    case Fault::kDeadConverter:
      converter_.Kill();
      return true;
    case Fault::kStuckBusy:
      StickAfter(0);
      return true;
    case Fault::kTrimOutOfReach:
      for (const Section section : {Section::kInput, Section::kOutput}) {
        const Channel channel = ChannelsOf(section).back();
        // The coarsest trim can take out at most 128 of these 400 codes, so at least 272 are left
        // for any others. The last range of the last output is hit, along with any that share its
        // record.
        flaws_[channel.first_word()][0] =
            kFlawOutOfReach * channel.path.adjustments[0].trims[0].counts_per_code;
      }
      return true;
    case Fault::kErasedReferences:
      for (int word = kFirstReferenceWord; word < kFirstCodeWord; ++word) {
        // Two words of 0xFFFF read as a float that is not a number. The trim codes behind the
        // references are kept.
        eeprom().SetWord(word, 0xFFFF);
      }
      return true;
    case Fault::kWriteProtected:
      eeprom().WriteProtect();
      return true;
    default:
      return false;
  }
}

void PacedBoard::Store32(std::uint32_t address, std::uint32_t value) {
  if (address == kBridge + PlxControl::kOffset) bridge_.Write(value);
}

std::uint32_t PacedBoard::Load32(std::uint32_t address) {
  return address == kBridge + PlxControl::kOffset ? bridge_.Read() : MappedMemory::Load32(address);
}

void PacedBoard::Store16(std::uint32_t address, std::uint16_t value) {
  const std::uint32_t offset = address - kRegisters;
  // An address below kRegisters wraps to a huge offset and is dropped here as well.
  if (offset / 2 >= registers_.size()) return;
  // Has to run before the new value is stored, because it compares the chip selects with the old
  // one. A start, in contrast, reads the registers after the store.
  if (offset == kCalibration) WriteCalibration(value);
  registers_[offset / 2] = value;
  if (offset == kStart) StartAcquisition();
  if (offset == kFifoClear) samples_left_ = 0;
}

std::uint16_t PacedBoard::Load16(std::uint32_t address) {
  if (address == kRegisters + kFifo) {
    // Samples are not stored, only counted: each read converts the level again, and an empty FIFO
    // reads as 0.
    if (samples_left_ == 0) return 0;
    --samples_left_;
    return converter_.Convert(level_);
  }
  if (address != kRegisters + kStatus) return MappedMemory::Load16(address);
  // The revision sits from bit 12 up, so revision 1 reads as 0x1000 plus the active bits while an
  // acquisition runs.
  return revision_ << 12 | (acquiring_.Busy() ? model_.daq_active : 0);
}

void PacedBoard::WriteCalibration(std::uint16_t value) {
  for (std::size_t i = 0; i < chips_.size(); ++i) {
    const ChipWiring& wiring = model_.chips[i];
    const bool selected = (value & wiring.select) != 0;
    const bool was_selected = (Register(kCalibration) & wiring.select) != 0;
    const bool pulsed = wiring.part == ChipWiring::Part::kDac8800;
    // Each write with the clock bit set shifts one bit in. A kDac8800 takes it whether selected or
    // not, the other parts only while selected.
    if ((value & kSerialClock) != 0 && (selected || pulsed)) {
      chips_[i].Shift((value & kSerialData) != 0);
    }
    // A kDac8800 loads when its select bit rises, the other parts when it falls. A write that
    // leaves the bit as it was loads nothing.
    if (selected != was_selected && selected == pulsed) chips_[i].Load();
  }
}

std::uint32_t PacedBoard::RegisterPair(std::uint32_t low) const {
  return std::uint32_t{Register(low + 2)} << 16 | Register(low);
}

void PacedBoard::StartAcquisition() {
  // A start that is not armed or gated is ignored and does not count as an acquisition.
  if ((Register(kControl0) & kArmed) == 0 || (Register(kControl1) & kGateOpen) == 0) return;
  // Compares the count before this start, so StickAfter(0) sticks the next acquisition and
  // StickAfter(2) the third. The initial -1 never matches.
  if (acquisitions_++ == last_sound_acquisition_) acquiring_.Stick();
  samples_left_ = std::min(RegisterPair(kCount), kFifoSamples);
  // Each sample takes the divider plus 3 ticks: 100 samples at a divider of 997 last 100 * 1000 *
  // 25 ns = 2.5 ms.
  acquiring_.Start(kPacerTick * samples_left_ * (RegisterPair(kDivider) + 3));

  // Nothing changes during an acquisition but the noise.
  const Range* range = FindRange(model_.input, Register(kInputControl) >> 8 & 0xF);
  const double volts = SourceVolts();
  level_ = range == nullptr ? 0
                            : converter_.Ideal(volts, range->span) +
                                  Error({model_.input, *range, 0}, volts, Codes::kOnChips);
}

double PacedBoard::SourceVolts() const {
  const Multiplexer& multiplexer = model_.multiplexer;
  const std::uint16_t control = Register(kCalibration);
  if ((control & multiplexer.enable) == 0) return Multiplexer::kFloatingVolts;
  // The source number starts at bit 3 and ends below both the enable bit and the serial data bit.
  // With enable at 0x40 it has three bits, so 0x68 selects source 5. The mask works only if
  // `enable` is a single bit.
  const int source = (control & (multiplexer.enable - 1) & (kSerialData - 1)) >> 3;
  for (int output = 0; output < kOutputs; ++output) {
    if (source == multiplexer.outputs[output]) return OutputVolts(output);
  }
  const auto found = source_volts_.find(source);
  return found != source_volts_.end() ? found->second : Multiplexer::kFloatingVolts;
}

double PacedBoard::OutputVolts(int output) const {
  const std::uint16_t control = Register(kOutputControl);
  // Two bits per output: output 0 in bits 0 and 1, output 1 in bits 2 and 3.
  const Range* range = FindRange(model_.output, control >> 2 * output & 3);
  if (range == nullptr || (control & kOutputsEnabled) == 0) return 0;
  const int counts = 1 << model_.output.bits;
  const double step = range->span.width() / counts;
  // Bits above the converter's width are dropped. On a 12-bit output from -10 V to 10 V, code 2048
  // gives -10 + 2048 * 20 / 4096 = 0 V.
  const double volts = range->span.low + Register(kOutputData + 2 * output) % counts * step;
  // Error() answers in counts of this output, so the step turns it into volts.
  return volts + Error({model_.output, *range, output}, volts, Codes::kOnChips) * step;
}

}  // namespace sim::paced
