/*
 * Simulates the board at its I/O ports, with analog errors drawn from a seed. Port writes set the
 * control words, trims and output codes; a write to the input data port picks the selected
 * source's voltage, passes it through the input's errors and loaded trims, and converts it at
 * once. Outputs can be routed back to the input, so their errors are seen through the input's own.
 * The judging methods instead take the trim codes stored in the NVRAM and compare the result with
 * an ideal board, in counts.
 */
#include "sim/glumar/glumar_board.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

constexpr std::uint32_t kController = 0xD000;
constexpr std::uint32_t kControlBase = 0xD400;
constexpr std::uint32_t kInputBase = 0xD800;
constexpr std::uint32_t kDigitalBase = 0xDC00;
constexpr std::uint32_t kOutputBase = 0xE000;

// Written as the control word, but read back as the status word.
constexpr std::uint32_t kInputControl = kControlBase + 2;
constexpr std::uint32_t kTrimRegister = kControlBase + 6;
constexpr std::uint32_t kOutputControl = kControlBase + 8;
// A write starts a conversion, whatever its value, and a read fetches the latest result.
constexpr std::uint32_t kInputData = kInputBase;
constexpr std::uint32_t kInputClear = kInputBase + 2;

// The input's control and status words.
constexpr int kRangeShift = 8;
constexpr std::uint16_t kUnipolar = 0x0800;
constexpr std::uint16_t kEndOfConversion = 0x4000;
// The outputs' control word. The second output's bits lie above the first's.
constexpr std::uint16_t kOutputsEnabled = 0x0002;
// Shifted left by the output's number, so the second output's bit is 0x0040.
constexpr std::uint16_t kChooseFirstOutput = 0x0020;

// Source 0 is ground, the sources from 1 up to this one are the references in order, and from here
// on come the outputs.
constexpr unsigned kFirstOutputSource = 6;
constexpr double kConnectorVolts = 0.61;  // Whatever the user left there.
// Indexed by the two range bits of the output control word. Limit() relies on entry 2 being as
// narrow as any.
constexpr Span kOutputSpans[] = {{-5, 5}, {-10, 10}, {0, 5}, {0, 10}};

// Where the device library looks in the NVRAM.
constexpr unsigned kStoredReferences = 128;
// Three bytes for each range, the gain code last, with the bipolar ranges before the unipolar
// ones. Bipolar range 2 starts at 188 + 3 * 2 = 194.
constexpr unsigned kStoredInputCodes = 188;
// Four bytes for each range, with all of the first output's ranges before the second's. The first
// output's range 3 starts at 220 + 4 * 3 = 232.
constexpr unsigned kStoredOutputCodes = 220;

constexpr double kMidScale = 128;

}  // namespace

// The converter's noise gets the complement of the seed, so that it does not repeat the sequence
// that the errors come from. DrawErrors() and Ship() share one generator, so changing the order or
// number of their draws changes the board that a given seed yields.
GlumarBoard::GlumarBoard(const GlumarModel& model, std::uint32_t seed)
    : dqPCIBoardAMC(model.board_type,
                    {kController, kControlBase, kInputBase, kDigitalBase, kOutputBase}),
      model_(model),
      node_(model.name, *this),
      steps_(model.steps),
      trims_(model.trims == GlumarModel::Trims::kGainPot ? 7 : 8),
      converter_(model.bits, ~std::uint64_t{seed}) {
  FitAI<dqAIGlumar>(model.bits, 16);
  FitAO(model.bits, kOutputs);
  SetLocation(/*slot=*/2, /*bus=*/0, /*device=*/11);
  node_.ShowCalibrationDialogs(true);
  Random random(std::uint64_t{seed} << 8 | model.board_type);
  DrawErrors(random);
  Ship(random);
}

// The offsets of the input's ranges lie close together, so ranges are told apart by their gains:
// those of any two differ by enough that one's codes leave the other outside its limit at one end,
// where half the counts lie beyond zero, after what the trim leaves of its own error.
void GlumarBoard::DrawErrors(Random& random) {
  const GlumarErrorSizes& sizes = model_.errors;
  const GlumarWindows& windows = model_.windows;
  // A gain error of e moves the end of a bipolar range by e * half_scale counts, so dividing a
  // limit in counts by this gives the gain difference that just reaches it.
  const double half_scale = converter_.counts() / 2.0;
  const auto apart = [&](GlumarErrorSizes::Size size, double limit, double left) {
    constexpr double kMargin = 1.25;
    return random.ErrorsApart(2 * kRanges, size.least, size.most,
                              kMargin * (limit / half_scale + left));
  };
  const double input_left = windows.input_gain + std::abs(steps_.input_gain);
  const std::vector<double> input_gains =
      apart(sizes.input_gain, Limit(Section::kInput), input_left);
  // The outputs are measured through the input, so what the input's trim leaves adds to what their
  // own leaves.
  const std::vector<double> output_gains =
      apart(sizes.output_gain, Limit(Section::kOutput),
            input_left + windows.output_gain + std::abs(steps_.output_fine_gain));
  // One offset is shared by all the input's ranges, and each range adds a small one of its own.
  const double offset = random.Error(sizes.input_offset.least, sizes.input_offset.most);
  // The first index is the polarity for the input, bipolar first, but the output's number for the
  // outputs.
  for (unsigned i = 0; i < 2 * kRanges; ++i) {
    input_errors_[i / kRanges][i % kRanges] = {offset + random.Error(0, sizes.input_offset_spread),
                                               input_gains[i]};
    output_errors_[i / kRanges][i % kRanges] = {
        random.Error(sizes.output_offset.least, sizes.output_offset.most), output_gains[i]};
  }
}

void GlumarBoard::Ship(Random& random) {
  for (unsigned i = 0; i < references_.size(); ++i) {
    // The true voltage is up to 1% off nominal, and the NVRAM gets that same float, so a board
    // ships with its references stated exactly.
    references_[i] = static_cast<float>(model_.reference_volts[i] * random.Uniform(0.99, 1.01));
    nvram_.SetFloat(kStoredReferences + sizeof(float) * i, references_[i]);
  }
  std::vector<std::uint8_t>& bytes = nvram_.bytes();
  for (unsigned i = 0; i < 2 * kRanges * 3; ++i) {
    bytes[kStoredInputCodes + i] = i % 3 == 2 ? GainMidScale() : kMidScale;
  }
  std::fill_n(&bytes[kStoredOutputCodes], kOutputs * kRanges * 4, kMidScale);
}

// Must describe the same layout that Ship() fills and the WorstError() helpers read. The input is
// one channel whose range number runs on through both polarities, while each output is a channel
// with its own ranges.
std::vector<StoredRecord> GlumarBoard::StoredRecords(Section section) const {
  const bool input = section == Section::kInput;
  const unsigned size = input ? 3 : 4;
  std::vector<std::uint8_t> mid_scale(size, kMidScale);
  if (input) mid_scale.back() = GainMidScale();
  std::vector<StoredRecord> records;
  for (unsigned record = 0; record < 2 * kRanges; ++record) {
    StoredRecord& stored = records.emplace_back(
        StoredRecord{.channel = input ? 0 : static_cast<int>(record / kRanges),
                     .range = static_cast<int>(input ? record : record % kRanges),
                     .mid_scale = mid_scale});
    const unsigned first = (input ? kStoredInputCodes : kStoredOutputCodes) + size * record;
    for (unsigned i = 0; i < size; ++i) stored.bytes.push_back(first + i);
  }
  return records;
}

void GlumarBoard::WhilePluggedIn(const std::function<void()>& work) {
  // Has to be a named local: a temporary would be destroyed before work() runs. It ends when
  // work() returns or throws.
  const sys::Installed<sys::Ports> plugged_in(*this);
  work();
}

// Only the volatile state goes. The NVRAM's contents, the drawn errors and any injected faults
// stay.
void GlumarBoard::PowerCycle() {
  trims_.PowerCycle();
  nvram_.EnableWrites(false);
  input_control_ = output_control_ = status_ = input_data_ = 0;
  output_data_ = {};
}

// Changes only what the NVRAM claims. The voltages in references_ that the input sees stay as they
// were, so a ratio of 1.01 overstates each by 1%.
bool GlumarBoard::MisstateReferences(double ratio) {
  for (unsigned i = 0; i < references_.size(); ++i) {
    nvram_.SetFloat(kStoredReferences + sizeof(float) * i,
                    static_cast<float>(references_[i] * ratio));
  }
  return true;
}

std::vector<std::vector<unsigned>> GlumarBoard::StoredReferences() const {
  std::vector<std::vector<unsigned>> references;
  for (unsigned i = 0; i < references_.size(); ++i) {
    const unsigned first = kStoredReferences + sizeof(float) * i;
    references.push_back({first, first + 1, first + 2, first + 3});
  }
  return references;
}

bool GlumarBoard::Inject(Fault fault) {
  switch (fault) {
    case Fault::kDeadConverter:
      converter_.Kill();
      return true;
    case Fault::kStuckBusy:
      nvram_.StickBusyAfter(0);
      return true;
    case Fault::kTrimOutOfReach:
      // In the last step of each section, so that all the others have passed.
      input_errors_.back().back().gain = 200 * steps_.input_gain;
      // The error has the sign of the step, so cancelling it with the coarse trim alone would take
      // code 128 - 200 = -72, which does not exist.
      output_errors_.back().back().offset = 200 * steps_.output_coarse_offset;
      return true;
    case Fault::kErasedReferences:
      // Four bytes of 0xFF read as a float that is not a number. The true voltages in references_
      // are untouched.
      std::fill_n(&nvram_.bytes()[kStoredReferences], sizeof references_, 0xFF);
      return true;
    case Fault::kWriteProtected:
      nvram_.WriteProtect();
      return true;
    // Returning false tells the caller that this board does not simulate the fault.
    case Fault::kLooseWire:
    case Fault::kRisingGain:
      break;
  }
  return false;
}

void GlumarBoard::Out8(std::uint32_t port, std::uint8_t value) {
  if (port == kController + AmccNvram::kDataRegister) nvram_.WriteData(value);
  if (port == kController + AmccNvram::kControlRegister) nvram_.WriteControl(value);
}

std::uint8_t GlumarBoard::In8(std::uint32_t port) {
  if (port == kController + AmccNvram::kDataRegister) return nvram_.ReadData();
  if (port == kController + AmccNvram::kControlRegister) return nvram_.ReadStatus();
  return sys::Ports::In8(port);
}

void GlumarBoard::Out16(std::uint32_t port, std::uint16_t value) {
  switch (port) {
    case kInputControl:
      input_control_ = value;
      break;
    case kTrimRegister:
      trims_.Write(value);
      // Taken after the write, so it follows the new selection: the NVRAM accepts writes only
      // while an internal source is selected, not the connector.
      nvram_.EnableWrites(trims_.source().has_value());
      break;
    case kOutputControl:
      output_control_ = value;
      break;
    case kInputData:
      StartConversion();
      break;
    case kInputClear:
      status_ = 0;
      break;
    case kOutputBase:
    case kOutputBase + 2:
      // Bits above the converter's resolution are dropped: at 12 bits, 0x1800 becomes 0x0800.
      WriteOutputData(port - kOutputBase, value % converter_.counts());
      break;
    default:
      break;
  }
}

std::uint16_t GlumarBoard::In16(std::uint32_t port) {
  if (port == kInputControl) return status_;
  return port == kInputData ? input_data_ : sys::Ports::In16(port);
}

// Replaces the random dither by evenly spaced steps, so that a full cycle of conversions averages
// without noise. The converter's own dither is turned off, or the two would add up.
void GlumarBoard::DitherEvenly(int conversions) {
  even_dither_ = conversions;
  converter_.SetDither(0);
}

// The slope between 0 and 1 V, less one. Taking the difference cancels the offsets, so a gain of
// 1.002 gives 0.002.
double GlumarBoard::OutputGainError(unsigned output, unsigned range) const {
  const OutputCodes codes = LoadedOutputCodes(output);
  return OutputVolts(1, output, range, codes) - OutputVolts(0, output, range, codes) - 1;
}

void GlumarBoard::StartConversion() {
  // Data and status keep their old values, so a caller that has cleared the status never sees the
  // conversion end.
  if (stalled_) return;
  double dither = 0;
  // With four conversions in a cycle the dither runs through -0.375, -0.125, 0.125 and 0.375
  // counts.
  if (even_dither_ > 0) dither = (dithered_++ % even_dither_ + 0.5) / even_dither_ - 0.5;
  // A control word of 0x0A00, for example, selects range 2, unipolar.
  input_data_ = converter_.Convert(
      dither + InputLevel(SourceVolts(), input_control_ >> kRangeShift & 3,
                          (input_control_ & kUnipolar) != 0, LoadedInputCodes()));
  status_ = kEndOfConversion;
}

// With a register for each output, the offset picks the output. Otherwise only offset 0 counts and
// the control word's bits choose, so that one write can load both outputs.
void GlumarBoard::WriteOutputData(std::uint32_t offset, std::uint16_t code) {
  for (unsigned output = 0; output < kOutputs; ++output) {
    const bool addressed = model_.output_data == GlumarModel::OutputData::kRegisterEach
                               ? offset == 2 * output
                               : offset == 0 && (output_control_ & kChooseFirstOutput << output);
    if (addressed) output_data_[output] = code;
  }
}

double GlumarBoard::SourceVolts() const {
  const std::optional<unsigned> source = trims_.source();
  if (!source) return kConnectorVolts;
  if (*source < kFirstOutputSource) return *source == 0 ? 0 : references_[*source - 1];
  if ((output_control_ & kOutputsEnabled) == 0) return 0;

  const unsigned output = *source - kFirstOutputSource;
  // Bits 8 and 9 hold the first output's range, bits 10 and 11 the second's.
  const unsigned range = output_control_ >> (kRangeShift + 2 * output) & 3;
  const Span span = kOutputSpans[range];
  const double ideal = span.low + span.width() * output_data_[output] / converter_.counts();
  return OutputVolts(ideal, output, range, LoadedOutputCodes(output));
}

// Which chip holds each input trim depends on the model, but the order of the three codes matches
// the stored record.
GlumarBoard::InputCodes GlumarBoard::LoadedInputCodes() const {
  if (model_.trims == GlumarModel::Trims::kGainPot) {
    return {trims_.dac8800().code(6), trims_.dac8800().code(7), trims_.pot().code(0)};
  }
  return {trims_.dac08(), trims_.pot().code(1), trims_.pot().code(0)};
}

GlumarBoard::OutputCodes GlumarBoard::LoadedOutputCodes(unsigned output) const {
  const SerialDac& dac = trims_.dac8800();
  if (output == 0) return {dac.code(1), dac.code(2), dac.code(0), dac.code(6)};
  return {dac.code(5), dac.code(3), dac.code(4), dac.code(7)};
}

Span GlumarBoard::InputSpan(unsigned range, bool unipolar) const {
  const double full_scale = 10 / model_.range_gains[range];
  return {unipolar ? 0 : -full_scale, full_scale};
}

// The gain acts on the volts before they become counts, while the offset error and offset steps
// are already in counts. The result is neither rounded nor clipped.
double GlumarBoard::InputLevel(double volts, unsigned range, bool unipolar,
                               InputCodes codes) const {
  const Errors& errors = input_errors_[unipolar][range];
  // The cast keeps the difference signed. Subtracted as unsigned numbers, a code below mid-scale
  // would wrap round to a huge value.
  const double gain =
      1 + errors.gain + steps_.input_gain * (static_cast<double>(codes.gain) - GainMidScale());
  return converter_.Ideal(volts * gain, InputSpan(range, unipolar)) + errors.offset +
         steps_.input_coarse_offset * (codes.coarse_offset - kMidScale) +
         steps_.input_fine_offset * (codes.fine_offset - kMidScale);
}

// Unlike the input's, the offset error and offset steps here are in volts, so they weigh more
// counts on a narrower range.
double GlumarBoard::OutputVolts(double ideal_volts, unsigned output, unsigned range,
                                OutputCodes codes) const {
  const Errors& errors = output_errors_[output][range];
  const double gain = 1 + errors.gain +
                      steps_.output_coarse_gain * (codes.coarse_gain - kMidScale) +
                      steps_.output_fine_gain * (codes.fine_gain - kMidScale);
  return ideal_volts * gain + errors.offset +
         steps_.output_coarse_offset * (codes.coarse_offset - kMidScale) +
         steps_.output_fine_offset * (codes.fine_offset - kMidScale);
}

// Judges the codes stored in the NVRAM, not those loaded in the trims, so a calibration counts
// only once it has been stored.
double GlumarBoard::WorstError(Section section) const {
  return section == Section::kInput ? WorstInputError() : WorstOutputError();
}

// The circuits are linear, so the worst errors lie at the ends of the ranges.
double GlumarBoard::WorstInputError() const {
  double worst = 0;
  const std::uint8_t* stored = &nvram_.bytes()[kStoredInputCodes];
  for (const bool unipolar : {false, true}) {
    for (unsigned range = 0; range < kRanges; ++range, stored += 3) {
      // The gain trim may have fewer than eight bits. With a mid-scale of 64, an erased byte of
      // 0xFF counts as 127.
      const InputCodes codes{stored[0], stored[1], stored[2] % (2 * GainMidScale())};
      const Span span = InputSpan(range, unipolar);
      for (const double volts : {span.low, span.high}) {
        const double level = InputLevel(volts, range, unipolar, codes);
        worst = std::max(worst, std::abs(level - converter_.Ideal(volts, span)));
      }
    }
  }
  return worst;
}

double GlumarBoard::WorstOutputError() const {
  double worst = 0;
  const std::uint8_t* stored = &nvram_.bytes()[kStoredOutputCodes];
  for (unsigned output = 0; output < kOutputs; ++output) {
    for (unsigned range = 0; range < kRanges; ++range, stored += 4) {
      const OutputCodes codes{stored[0], stored[1], stored[2], stored[3]};
      const Span span = kOutputSpans[range];
      for (const double volts : {span.low, span.high}) {
        const double error = OutputVolts(volts, output, range, codes) - volts;
        // From volts to counts of this range: 0.01 V on the -5 to 5 V range at 12 bits is 0.01 *
        // 4096 / 10, or about 4.1 counts.
        worst = std::max(worst, std::abs(error) * converter_.counts() / span.width());
      }
    }
  }
  return worst;
}

// Each trim may be left off by its window and one of its finest steps. That weighs most at the top
// of a unipolar range, where a gain error acts on all the counts.
//
// An output also takes on what is left of the input's errors. Where its zero is measured with the
// trims of another range, that includes the most by which two ranges' offsets differ. A volt is
// most counts on the 0 to 5 V range.
double GlumarBoard::Limit(Section section) const {
  const GlumarWindows& windows = model_.windows;
  const GlumarTrimSteps& steps = model_.steps;
  const double counts = converter_.counts();
  const double input_gain = windows.input_gain + std::abs(steps.input_gain);
  const double input_step = std::abs(steps.input_fine_offset);
  if (section == Section::kInput) {
    // With a zero window of 0.5, a fine step of 0.1 and a gain left 0.0002 off, a 12-bit board may
    // be 0.6 + 0.0002 * 4096, or about 1.4 counts, out.
    return windows.input_unipolar_zero + input_step + input_gain * counts;
  }

  const double gain = windows.output_gain + std::abs(steps.output_fine_gain) + input_gain;
  const double input_zero =
      windows.input_bipolar_zero + input_step +
      (windows.output_zero_range_is_trimmed ? 0 : 2 * model_.errors.input_offset_spread);
  // A model with no fine offset trim has a step of 0 for it, and its finest step is then the
  // coarse one.
  const double step = std::abs(steps.output_fine_offset != 0 ? steps.output_fine_offset
                                                             : steps.output_coarse_offset);
  // The windows are in counts of a bipolar range, which spans twice its volts. One count at 5 V
  // and 12 bits is 10 / 4096 V, or 2.4 mV, which makes two counts on the 0 to 5 V range.
  const double zero_volts =
      (windows.output_zero + input_zero) * 2 * windows.output_zero_range_volts / counts + step;
  return (gain + zero_volts / kOutputSpans[2].width()) * counts;
}

}  // namespace sim
