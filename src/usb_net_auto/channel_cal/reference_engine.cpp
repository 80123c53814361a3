/*
 * Measures ground and then each range's reference through the calibration source, and turns the
 * raw readings into coefficients kept in device memory. Prepare has to run first: it builds the
 * steps, sizes and loads the coefficient tables and reads the reference voltages. CalibrateStep
 * then adds each step's readings to single_ended_, and the last step, if it succeeds, rounds them
 * into offsets_ and gains_ for WriteADCCoefficients to store and read back. Readings and
 * coefficients are matched by position alone, so the steps have to run in list order.
 */
#include "usb_net_auto/channel_cal/reference_engine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "framework/result_texts.h"
#include "platform/ui/dialog_template.h"
#include "usb_net_auto/common/counts.h"
#include "usb_net_auto/common/line_fit.h"
#include "usb_net_auto/common/memory_log.h"
#include "usb_net_auto/common/step_results.h"

namespace {

using enum CalStep::Kind;
using enum CalStep::Mode;

constexpr int kReferenceAddress = 0x80;
constexpr float kReferenceTolerance = 0.1F;  // Volts.
// A quarter of a second, in the units that DQDelay takes.
constexpr std::uint32_t kSettlingUnits = 250 * DQDelay::kUnitsPerMs;
constexpr double kMidScale = 32768;

struct RangeSource {
  int range;
  // With kBipolarReferences, source 4 is entry 4 - 4 = 0, or 5 V, and source 1 is entry 3, or
  // 0.625 V.
  int source;
  // On +/-10 V, 5 V reads 65536 * (5 + 10) / 20 = 49152 counts; on +/-2 V, 1.25 V reads 65536 *
  // 3.25 / 4 = 53248.
  double gain_target;  // With the nominal reference.
};

// In the order of the steps and of the coefficients.
constexpr RangeSource kRanges[] = {
    {dq::kBip10Volts, 4, 49152},
    {dq::kBip5Volts, 3, 49152},
    {dq::kBip2Volts, 2, 53248},
    {dq::kBip1Volts, 1, 53248},
};

// Null for a range without a row; the callers then fall back on ground or leave the target as it
// was.
const RangeSource* FindRange(int range) {
  const RangeSource* found = std::ranges::find(kRanges, range, &RangeSource::range);
  return found != std::end(kRanges) ? found : nullptr;
}

}  // namespace

ReferenceEngine::ReferenceEngine(dqBoard& board, DeviceMemory memory, DQDelay* delay,
                                 const Model& model)
    : ChannelEngine(board, std::move(memory), model.channels, model.cal_time_address),
      model_(model),
      delay_(delay) {
  // Offset and gain words alternate in memory, so both tables have a stride of 4 and the gains
  // start 2 bytes after the offsets.
  offsets_ = {.address = kCoefficientAddress, .stride = 4};
  gains_ = {.address = kCoefficientAddress + 2, .stride = 4};
  // One bit per channel: 8 channels give 0xFF.
  SetChannelMask((1 << model.channels) - 1);
  SetSource(kGroundSource);
}

ReferenceEngine::~ReferenceEngine() {
  if (!source_closed_) SetSource(model_.closing_source);
}

// Switches once only; later calls, and the destructor, find source_closed_ set. A failed switch is
// reported only if the source may still be on a reference.
int ReferenceEngine::CloseSource() {
  if (std::exchange(source_closed_, true)) return dq::kNoError;
  const int error = SetSource(model_.closing_source);
  return may_be_on_reference_ ? error : dq::kNoError;
}

void ReferenceEngine::Prepare() {
  BuildStepList();
  buffer_.Allocate(model_.samples);
  AllocCoefficients();
  ReadVRefs();
}

void ReferenceEngine::BuildStepList() {
  // Keeps a second Prepare from doubling the list.
  steps_.clear();
  // Steps 0 to 3 are offsets and 4 to 7 gains. FitBothReferences needs the ground readings of its
  // range to be there already.
  for (const CalStep::Kind kind : {kOffset, kGain}) {
    for (const RangeSource& row : kRanges) steps_.push_back({kind, kSingleEnded, row.range});
  }
}

int ReferenceEngine::SetSource(int source) {
  const int error = dqSetConfig(dq::kBoardInfo, board_.UserNum(), 0, dq::kItemCalSource, source);
  // A refused switch may have left the source where it was, or gone part of the way.
  const bool to_reference = source > kGroundSource;
  // A success settles the matter. After an error the flag can only go from false to true: a
  // refused switch to ground does not clear it.
  may_be_on_reference_ =
      error == dq::kNoError ? to_reference : may_be_on_reference_ || to_reference;
  return error;
}

int ReferenceEngine::SwitchSource(int source) {
  const int error = SelectSource(source);
  // The wait stands between the switch and the first reading, and is made even if the switch
  // failed.
  delay_->Delay(kSettlingUnits);
  return error;
}

int ReferenceEngine::SelectSource(int source) {
  const int error = SetSource(source);
  // Keeps the first error of the step; a later switch that succeeds does not clear it. Blamed
  // does.
  if (switch_error_ == dq::kNoError) switch_error_ = error;
  return error;
}

int ReferenceEngine::Blamed(int result) {
  const int error = std::exchange(switch_error_, dq::kNoError);
  // Device errors and a declined prompt already name their own cause. Only a verdict on the
  // readings gives way to the switch error, since the readings may come from the wrong source. A
  // result of kCalOk stays as it is.
  const bool by_readings = result != kCalOk && !IsDeviceError(result) && !IsDeclined(result);
  return by_readings && error != dq::kNoError ? error : result;
}

int ReferenceEngine::CalSource(int range) const {
  const RangeSource* row = FindRange(range);
  return row != nullptr ? row->source : kGroundSource;
}

void ReferenceEngine::SetOffsetTarget(int range) {
  if (FindRange(range) != nullptr) single_ended_targets_.offset = kMidScale;
}

void ReferenceEngine::SetGainTarget(int range) {
  if (const RangeSource* row = FindRange(range)) single_ended_targets_.gain = row->gain_target;
}

int ReferenceEngine::PromptConnections() { return ui::kOk; }

int ReferenceEngine::CalibrateStep(int step) {
  if (!HasStep(step)) return kNoUsableReading;
  // Comes before the prompt, so that nobody is asked to rewire for a step that cannot run.
  if (reference_error_ != dq::kNoError) return reference_error_;
  if (PromptConnections() != ui::kOk) return kPromptDeclined;

  const int range = steps_[step].range;
  int result = kCalOk;
  if (steps_[step].gain()) {
    result = RunGainStep(range);
  } else {
    SwitchSource(kGroundSource);
    SetOffsetTarget(range);
    result = CalibrateOffset(range);
  }

  const bool last = !HasStep(step + 1);
  // Waits for the last step because FitBothReferences still changes the offsets during the gain
  // steps. Until then the tables keep what was read from the device.
  if (result == kCalOk && last) RoundReadingsToCoefficients();
  // The next step's reference settles during the pause between the steps.
  const bool gain_follows = result == kCalOk && !last && steps_[step + 1].gain();
  // Uses SetSource, so an error here is not put down to the step just finished. No wait is needed,
  // as RunGainStep selects the source again and lets it settle. After step 3, for example, this
  // selects source 4 for the +/-10 V gain.
  SetSource(gain_follows ? CalSource(steps_[step + 1].range) : kGroundSource);
  return Blamed(result);
}

int ReferenceEngine::RunGainStep(int range) {
  SwitchSource(CalSource(range));
  SetGainTarget(range);
  return CalibrateGain(range);
}

int ReferenceEngine::CalibrateOffset(int range) {
  // Marks where this step's readings begin, so that the adjustment is not added again to those of
  // earlier ranges.
  const std::size_t first = single_ended_.offsets.size();
  const int result =
      MeasureAndCheck({kOffset, kSingleEnded, range}, single_ended_targets_, single_ended_);
  for (double& reading : std::span(single_ended_.offsets).subspan(first)) {
    reading += OffsetAdjustment(range);
  }
  return result;
}

int ReferenceEngine::CalibrateGain(int range) {
  return MeasureAndCheck({kGain, kSingleEnded, range}, single_ended_targets_, single_ended_);
}

// Measures every channel at the positive and then the negative reference, and fits these with the
// ground reading that the offset step left. The fit replaces that ground reading as well as
// supplying the gain.
int ReferenceEngine::FitBothReferences(int range, const std::function<double(float)>& to_counts) {
  SetGainTarget(range);
  const int source = CalSource(range);
  std::vector<double> positive;
  std::vector<double> negative;
  SwitchSource(source);
  if (const int result = MeasureAll(kSingleEnded, range, positive)) return result;
  SwitchSource(source | kNegativeSource);
  if (const int result = MeasureAll(kSingleEnded, range, negative)) return result;

  // With source 4 these are entries 4, 0 and 8 of the references: 0 V, 5 V and -5 V in
  // kBipolarReferences.
  const double ground_target = to_counts(NominalVRef(kGroundReference));
  const double positive_target = to_counts(NominalVRef(kGroundReference - source));
  const double negative_target = to_counts(NominalVRef(kGroundReference + source));
  auto& [offsets, gains] = single_ended_;
  const std::size_t first = gains.size();
  // gains.size() runs on across the ranges and so finds the matching offset: with 8 channels, the
  // second range starts at offsets[8]. The size check keeps that index within the offsets.
  for (int channel = 0; channel < channels_ && gains.size() < offsets.size(); ++channel) {
    double& ground = offsets[gains.size()];
    const FitPoint points[] = {{ground, ground_target},
                               {negative[channel], negative_target},
                               {positive[channel], positive_target}};
    const std::optional<Line> line = FitLine(points);
    // The gain must be finite, because LowWord later takes only finite values.
    if (!line || !std::isfinite(line->ReadingAt(positive_target))) return kNoUsableReading;
    lout(kLogStep) << "slope=" << line->slope << endl;
    lout(kLogStep) << "intercept=" << line->offset << endl;
    ground = line->ReadingAt(ground_target);
    gains.push_back(line->ReadingAt(positive_target));
  }
  // Checks only the gains added by this call.
  return CheckBand({kGain, kSingleEnded, range}, single_ended_targets_.gain,
                   std::span(gains).subspan(first));
}

int ReferenceEngine::Average(std::span<const std::uint16_t> samples, int position, double& mean) {
  const SampleStatistics spread = StatisticsOf(samples);
  mean = spread.mean;
  const double centre = mean;
  // For a mean of 32768 the tolerance is 327.68: a sample of 32441 passes and one of 32440 does
  // not. The mean is handed back in either case.
  const double tolerance = mean / 100;
  const auto strays = [=](std::uint16_t sample) { return std::abs(sample - centre) > tolerance; };
  // The samples furthest from the centre are the lowest and the highest: where neither strays,
  // none does, and a steady reading needs no search.
  if (!strays(spread.lowest) && !strays(spread.highest)) return kCalOk;
  // Always finds one, since the lowest or the highest sample strays. It is the first in sample
  // order, not necessarily the furthest out.
  const auto stray = std::ranges::find_if(samples, strays);

  lout(kLogFailure) << "Avg(" << position << "): " << mean << "  Sample(" << stray - samples.begin()
                    << "): " << *stray << endl;
  return *stray < mean ? kMinBipolarOffset : kMaxBipolarOffset;
}

void ReferenceEngine::RoundReadingsToCoefficients() {
  // Adding 0.5 before the truncation rounds a positive reading to the nearest count: 32767.6
  // becomes 32768.
  const auto rounded = [](double reading) { return LowWord(reading + 0.5); };
  // Writes from the start of the table without a size check, so the model's counts must be no
  // smaller than the number of readings.
  std::ranges::transform(single_ended_.offsets, offsets_.values.begin(), rounded);
  std::ranges::transform(single_ended_.gains, gains_.values.begin(), rounded);
}

void ReferenceEngine::AllocCoefficients() {
  // The sizes have to be set first, as ReadADCCoefficients reads as many entries as the tables
  // hold.
  offsets_.values.assign(model_.offset_count, 0);
  gains_.values.assign(model_.gain_count, 0);
  ReadADCCoefficients();
}

void ReferenceEngine::ReadADCCoefficients() {
  const auto read = [this](const char* heading, CoefficientTable& table) {
    const MemoryLogBlock block(heading);
    for (int i = 0; i < table.size(); ++i) {
      memory_.Read(table.AddressOf(i), table.values[i]);
      lout(kLogMemory) << table.values[i] << endl;
    }
  };
  LogMemoryAccess("Read...");
  read("ADC Coefficients (offsets)", offsets_);
  read("ADC Coefficients (gains)", gains_);
}

void ReferenceEngine::LogScannedData() const {
  const auto list = [this](const char* heading, const char* label, const CoefficientTable& table) {
    const MemoryLogBlock block(heading);
    for (int i = 0; i < table.size(); ++i) {
      lout(kLogStep) << label << ChannelOfCoefficient(i) << "): " << table.values[i] << endl;
    }
  };
  LogMemoryAccess("Scanned Data...");
  list("ADC Coefficients (Offsets)", "Offset(chan=", offsets_);
  list("ADC Coefficients (Gains)", "Gain(chan=", gains_);
}

bool ReferenceEngine::WriteADCCoefficients() {
  const auto write = [this](const char* heading, const CoefficientTable& table) {
    const MemoryLogBlock block(heading);
    return WriteTable(table);
  };
  LogScannedData();
  LogMemoryAccess("Write...");
  // Stops at the first failure: the gains are not written if the offsets fail, and reading back
  // starts only once both tables are written.
  return write("ADC Coefficients (Offsets)", offsets_) &&
         write("ADC Coefficients (Gains)", gains_) && TableHolds(offsets_) && TableHolds(gains_);
}

float ReferenceEngine::NominalVRef(unsigned index) const {
  // Until ReadVRefs or StoreVRefs has supplied an entry, the model's nominal voltage serves. An
  // index beyond both gives 0.
  if (index < references_.size()) return references_[index];
  return index < reference_count() ? model_.nominal_references[index] : 0;
}

void ReferenceEngine::ReadVRefs() {
  LogMemoryAccess("Read...");
  const MemoryLogBlock block("Reference Voltages");
  // The loop relies on this: with only i entries present, NominalVRef(i) gives the model's voltage
  // and not one stored earlier.
  references_.clear();
  float volts = 0;
  for (unsigned i = 0; i < reference_count(); ++i) {
    if (!TableMemory().Read(kReferenceAddress + i * sizeof volts, volts)) {
      NoteFailedRead("Reference Voltages");
    }
    lout(kLogMemory) << volts << endl;
    const float nominal = NominalVRef(i);
    // Written as a negated test so that NaN, which fails every comparison, is replaced too. With 5
    // V nominal, 4.95 is kept and 5.2 becomes 5.
    if (!(volts > nominal - kReferenceTolerance && volts < nominal + kReferenceTolerance)) {
      volts = nominal;
      lout(kLogMemory) << "Resetting..." << endl;
      const MemoryLogBlock reset("Reference Voltages");
      lout(kLogMemory) << volts << endl;
    }
    references_.push_back(volts);
  }
}

bool ReferenceEngine::StoreVRefs(unsigned count, const float* values) {
  // The new values are in use from here on, even if writing them to the device fails. `values`
  // must point to at least `count` floats.
  references_.assign(values, values + count);
  return WriteReferences(kReferenceAddress, references_);
}
