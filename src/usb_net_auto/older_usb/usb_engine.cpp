/*
 * Calibrates a 12-bit input stage from readings at ground and at the CAL voltage. The constructor
 * builds the step list, lays out the two coefficient tables and sets the targets, so CalibrateStep
 * can run straight after it. A step prompts for wiring, sets the input mode and measures; a gain
 * step then combines its readings with those kept by the earlier offset steps, so the offset steps
 * have to come first. The results stay in offsets_ and gains_ until WriteADCCoefficients puts them
 * in the device.
 */
#include "usb_net_auto/older_usb/usb_engine.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "framework/result_texts.h"
#include "usb_net_auto/channel_cal/channel_dialogs.h"
#include "usb_net_auto/channel_cal/twelve_bit_inputs.h"
#include "usb_net_auto/common/counts.h"
#include "usb_net_auto/common/memory_log.h"
#include "usb_net_auto/common/step_results.h"
#include "usb_net_auto/vref_updaters.h"

namespace {

using enum CalStep::Kind;
using enum CalStep::Mode;
using namespace twelve_bit;

constexpr int kCoefficientAddress = 0x1F00;
constexpr int kReferenceAddress = 0x1FA0;
constexpr int kCalTimeAddress = 0x1FA8;
constexpr int kSamples = 1024;
constexpr std::int32_t kRate = 4096;
constexpr int kValuesPerRead = 4;  // Of the coefficient tables.

// What the nominal CAL voltage adds to mid-scale, on +/-10 V and on +/-20 V.
constexpr double kSingleEndedCalCounts = 512;
// CAL is nominally 2.5 V. That is 1/8 of the 20 V span of +/-10 V, so 4096 / 8 = 512 counts, and
// 1/16 of the 40 V span of +/-20 V, so 256.
constexpr double kDifferentialCalCounts = 256;

// Truncating the result rounds half away from zero.
double PlusHalf(double value) { return value > 0 ? value + 0.5 : value - 0.5; }

// Expects a value that PlusHalf has already shifted. The open bounds allow for the truncation that
// follows: 32767.9 still becomes 32767 and -32768.9 becomes -32768. NaN fails both comparisons and
// is refused.
bool FitsSignedWord(double value) { return value > -32769 && value < 32768; }

std::string Label(int input) { return "CH" + std::to_string(input) + " IN"; }

}  // namespace

// Virtual calls made here do not reach a derived class, so an override of BuildStepList has no
// effect during construction. ReadVRefs comes last and fills in the gain targets, which are not
// set before it.
dqUSBBoardCal::dqUSBBoardCal(dqUSBBoard* board, DQDelay* /*delay*/)
    : ChannelEngine(*board, DeviceMemory::OfDevice(*board), kInputs, kCalTimeAddress) {
  single_ended_targets_.offset = differential_targets_.offset = kMidScale;
  traces_details_ = false;
  dqUSBBoardCal::BuildStepList();
  buffer_.Allocate(kSamples);
  AllocCoefficients();
  ReadVRefs();
}

void dqUSBBoardCal::BuildStepList() { steps_ = Steps(dq::kBip20Volts); }

// The namespace has to be spelled out: the bare name would find this member and recurse without
// end.
int dqUSBBoardCal::ChannelOfCoefficient(int index) const {
  return twelve_bit::ChannelOfCoefficient(index);
}

// The offset table begins with kInputs single-ended values, followed by kPairs values for each
// differential range in the order of kDifferentialRanges. The second range thus begins at kInputs
// + kPairs. An unlisted range gives 0, which is a single-ended position, so callers should pass a
// listed one.
int dqUSBBoardCal::DiffOffsetBase(int range) {
  const int* found = std::ranges::find(kDifferentialRanges, range);
  if (found == std::end(kDifferentialRanges)) return 0;
  return kInputs + kPairs * static_cast<int>(found - kDifferentialRanges);
}

int dqUSBBoardCal::CalibrateStep(int index) {
  if (!HasStep(index)) return kNoUsableReading;
  // Without a known CAL voltage no step can be judged, so this is checked before the user is asked
  // to wire anything.
  if (reference_error_ != dq::kNoError) return reference_error_;
  const CalStep& step = steps_[index];
  const int answer = !step.gain()          ? PromptGround()
                     : step.differential() ? PromptOddToGround()
                                           : PromptAllToCal();
  if (answer != ui::kOk) return kPromptDeclined;

  if (const int error = SetInputMode(step)) return error;
  const int range = step.range;
  if (!step.gain()) {
    return step.differential() ? MeasureDIFFOffsets(range) : MeasureSEOffsets(range);
  }
  const int result = step.differential() ? MeasureDIFFGains(range) : MeasureSEGains(range);
  // The coefficients are computed only from readings that passed, and only in a gain step, the
  // first moment at which both points of the line are known.
  if (result != kCalOk) return result;
  return step.differential() ? ComputeDifferential(range) : ComputeSingleEnded();
}

// Scans the enabled channels one by one and stores a mean for each. With 1024 samples at 4096 a
// second, a channel takes a quarter of a second. The error of a scan is returned after the mean is
// set, so a mean counts only when the result is good.
int dqUSBBoardCal::MeasureChannels(int first, int last, int range, double* means) {
  long rate = kRate;
  return MeasureEnabled(first, last, means, [&](int channel, double& mean) {
    if (!buffer_.Clear(kSamples)) return kNoUsableReading;
    const int error = dqAInScan(board_.UserNum(), channel, channel, kSamples, &rate, range,
                                buffer_.data(), dq::kScanForeground);
    mean = MeanOf(buffer_.First(kSamples));
    return error;
  });
}

// The four measuring methods differ in the kind and mode they pass and in the targets and readings
// they use. Single-ended and differential readings are kept apart, so steps of one mode leave the
// other's offsets intact.
int dqUSBBoardCal::MeasureSEOffsets(int range) {
  return MeasureAndCheck({kOffset, kSingleEnded, range}, single_ended_targets_, single_ended_);
}

int dqUSBBoardCal::MeasureSEGains(int range) {
  return MeasureAndCheck({kGain, kSingleEnded, range}, single_ended_targets_, single_ended_);
}

int dqUSBBoardCal::MeasureDIFFOffsets(int range) {
  return MeasureAndCheck({kOffset, kDifferential, range}, differential_targets_, differential_);
}

int dqUSBBoardCal::MeasureDIFFGains(int range) {
  return MeasureAndCheck({kGain, kDifferential, range}, differential_targets_, differential_);
}

// Puts a line through (low, target.offset) and (high, target.gain). With targets 2048 and 2560 and
// readings 2050 and 2550, the offset is (2550 x 2048 - 2560 x 2050) / 500 = -51.2, stored as -51,
// and the gain is 500 x 2560 / 512 = 2500. Check: 2050 x 2560 / 2500 - 51.2 = 2048.
int dqUSBBoardCal::ComputeSingleEnded() {
  const Targets& target = single_ended_targets_;
  for (int input = 0; input < kInputs; ++input) {
    if (!ChannelEnabled(input)) continue;
    const double low = single_ended_.offsets[input];
    const double high = single_ended_.gains[input];
    // Also keeps the divisions below from a zero or negative denominator. Inputs handled before a
    // failing one keep their new values in the tables.
    if (high <= low) return kMinBipolarGain;
    const double offset = PlusHalf((high * target.offset - target.gain * low) / (high - low));
    if (!FitsSignedWord(offset)) return kMinBipolarGain;
    const double gain = (high - low) * target.gain / (target.gain - target.offset);

    offsets_.values[input] = LowWord(offset);
    gains_.values[input] = LowWord(PlusHalf(gain));
    // The traced offset still carries the half added for rounding, so -51.2 appears as -51.7. The
    // gain is traced as a slope, not as the stored number.
    lout(kLogStep) << "SE Offset(chan=" << input << "): " << offset << endl;
    lout(kLogStep) << "SE Gain(chan=" << input << "): " << target.gain / gain << endl;
  }
  return kCalOk;
}

// The band of these gain readings overlaps that of the offsets, so an input that was left at ground
// can get this far.
int dqUSBBoardCal::ComputeDifferential(int range) {
  const Targets& target = differential_targets_;
  // The slopes are found first because the offsets of the other ranges need them too. The first
  // kPairs offset readings are used here, so they must be those of the range whose gain was
  // measured.
  std::array<double, kPairs> slopes{};
  for (int pair = 0; pair < kPairs; ++pair) {
    if (!ChannelEnabled(pair)) continue;
    const double rise = differential_.gains[pair] - differential_.offsets[pair];
    if (rise <= 0) return kMinBipolarGain;
    slopes[pair] = (target.gain - target.offset) / rise;
    // The stored gain is the divisor of the correction, hence the inverse of the slope: with a
    // target of 2304 and a slope of 1.024 it is 2250. The single-ended gains occupy the first
    // kInputs places.
    gains_.values[kInputs + pair] = LowWord(PlusHalf(target.gain / slopes[pair]));
  }

  // Runs through the offset readings of the differential ranges, kPairs to a range, so k % kPairs
  // is the pair. Since k already counts across ranges, DiffOffsetBase must be given the first of
  // them.
  for (int k = 0; k < std::ssize(differential_.offsets); ++k) {
    if (!ChannelEnabled(k % kPairs)) continue;
    const double slope = slopes[k % kPairs];
    const double offset = PlusHalf(target.offset - differential_.offsets[k] * slope);
    if (!FitsSignedWord(offset)) return kMinBipolarGain;
    offsets_.values[DiffOffsetBase(range) + k] = LowWord(offset);
    lout(kLogStep) << "DIFF Offset(" << k << "): " << offset << endl;
    lout(kLogStep) << "DIFF Slope(" << k << "): " << slope << endl;
  }
  return kCalOk;
}

// Reading the voltage back makes the gain targets follow what is now stored. The result tells
// whether the references are intact, not whether the user changed them.
bool dqUSBBoardCal::UpdateVRefs() {
  if (dqUSBVRefUpdater(this).Update()) ReadVRefs();
  return !references_lost_;
}

bool dqUSBBoardCal::StoreVRefs(int count, const float* values) {
  return WriteReferences(kReferenceAddress, std::span(values, count));
}

void dqUSBBoardCal::ReadVRefs() {
  float stored = 0;
  {
    LogMemoryAccess("Read...");
    const MemoryLogBlock block("Reference Voltages");
    if (!memory_.Read(kReferenceAddress, stored)) NoteFailedRead("Reference Voltages");
    lout(kLogMemory) << stored << endl;
  }
  double volts = stored;
  // Written as a negation so that NaN, which erased memory holds, also falls back to the nominal
  // voltage.
  if (!(volts > 2.4 && volts < 2.6)) {
    volts = kCalVolts;
    lout(kLogMemory) << "Resetting..." << endl;
    const MemoryLogBlock block("Reference Voltages");
    lout(kLogMemory) << "2.50" << endl;
  }
  // A stored 2.45 V is 0.98 of nominal, so the targets lie 250.88 and 501.76 counts above
  // mid-scale. They are left unrounded.
  differential_targets_.gain = kMidScale + kDifferentialCalCounts * volts / kCalVolts;
  single_ended_targets_.gain = kMidScale + kSingleEndedCalCounts * volts / kCalVolts;
  lout(kLogStep) << "DIFF Gain Target: " << differential_targets_.gain << endl;
  lout(kLogStep) << "SE Gain Target: " << single_ended_targets_.gain << endl;
}

void dqUSBBoardCal::AllocCoefficients() {
  offsets_ = {kCoefficientAddress, 2, std::vector<std::uint16_t>(kOffsetCount)};
  // The gains follow the offsets directly in memory, two bytes a value, so the offsets have to be
  // laid out first.
  gains_ = {offsets_.AddressOf(kOffsetCount), 2, std::vector<std::uint16_t>(kGainCount)};
  dqUSBBoardCal::ReadADCCoefficients();
}

void dqUSBBoardCal::ReadADCCoefficients() {
  LogMemoryAccess("Read...");
  const MemoryLogBlock block("ADC Coefficients");
  for (CoefficientTable* table : {&offsets_, &gains_}) {
    for (int i = 0; i < table->size(); i += kValuesPerRead) {
      // The size of both tables must be a multiple of kValuesPerRead, or the last subspan would
      // reach past the end.
      const auto values = std::span(table->values).subspan(i, kValuesPerRead);
      memory_.ReadAll(table->AddressOf(i), values);
      for (const std::int16_t value : values) lout(kLogMemory) << value << endl;
      lout(kLogMemory) << endl;
    }
  }
}

bool dqUSBBoardCal::WriteADCCoefficients() {
  LogMemoryAccess("Write...");
  const MemoryLogBlock block("ADC Coefficients");
  // Both tables are written before either is checked. The chain stops at the first failure, so a
  // failed write of the offsets leaves the gains unwritten.
  return WriteTable(offsets_) && WriteTable(gains_) && TableHolds(offsets_, kValuesPerRead) &&
         TableHolds(gains_, kValuesPerRead);
}

// This prompt carries the channel selection. The other two name their inputs from channel_mask_,
// so the selection should be settled before they appear.
int dqUSBBoardCal::PromptGround() {
  return ground_prompt_.Once("CONNECT TO GND", [this] {
    return dqUSBChanSelDlg(ChannelDialog::kTemplate, channels_, board_.GetBoardType(), nullptr)
        .ChooseFor(*this);
  });
}

int dqUSBBoardCal::PromptAllToCal() {
  return all_to_cal_prompt_.Once("CONNECT TO CAL", [this] {
    return AskToConnect("Please connect analog input channels (labeled " +
                        SelectedInputs(channel_mask_, Label) +
                        ") to\nthe terminal labeled CAL .\n\n");
  });
}

int dqUSBBoardCal::PromptOddToGround() {
  return odd_to_ground_prompt_.Once("CONNECT ODD TO GND", [this] {
    const std::string high = SelectedHighInputs(channel_mask_, Label);
    // With no high input selected there is nothing to wire, and the step goes on without asking.
    if (high.empty()) return ui::kOk;
    return AskToConnect("Please connect analog input channels (labeled \n" + high +
                        ") to the terminal labeled CAL.\n\n"
                        "Also, please connect analog input channels (labeled \n" +
                        SelectedLowInputs(channel_mask_, Label) + ") to ground (labeled GND).\n\n");
  });
}
