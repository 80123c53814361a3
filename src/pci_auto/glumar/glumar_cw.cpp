/*
 * Finds the trim codes of a 16-bit board by search: a candidate code goes to a trim, a reading is
 * taken, and StepSearch moves the code until the reading falls in a window. On a bipolar range the
 * offset search runs before the gain search, and both repeat while the latter answers kTryAgain.
 * On a unipolar range the gain search comes first and hands the offset search its start through
 * unipolar_coarse_start_. TrimOutput runs four searches, coarse before fine, reading the output
 * back through the input. Reason codes go to the caller, and found codes to the coefficient cells.
 */
#include "pci_auto/glumar/glumar_cw.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "device_interface/log_stream.h"

namespace {

constexpr unsigned kZeroCounts = 32768;    // On a bipolar range.
// 16 bits spread 65536 counts over the 20 V from -10 V to +10 V, and 65536 / 20 = 3276.8.
constexpr double kCountsPerVolt = 3276.8;  // Of the 10 V bipolar range.
constexpr std::uint8_t kOffsetWiper = 1;

// Over a 10 V difference, 0.04 counts per volt comes to 0.4 of a count.
constexpr Window kSlopeWindow = Window::Around(kCountsPerVolt, 0.04);
constexpr Window kRaisedGround = Window::Around(22, 2);
constexpr double kNearlyGround = 5;
// Open at the bottom, because a unipolar reading stops at 0 and cannot show how far below ground
// the trim has gone.
constexpr Window kCoarseGround = Window::Between(-std::numeric_limits<double>::infinity(), 0.5);
// A reading that stays a fraction above 0 proves that ground sits at the edge of code 0; a plain 0
// would also fit a ground far below it.
constexpr Window kFineGround = Window::Between(0.25, 0.4);
constexpr int kRefinementReach = 8;

// The low and high codes are 0xE000 = 57344 apart and stay clear of both ends of the scale. Over
// that span a tolerance of 5/65536 allows about 4.4 counts, and 1/65536 about 0.9.
constexpr std::uint16_t kOutputLowCode = 0x100A;
constexpr std::uint16_t kOutputMidCode = 0x8000;
constexpr std::uint16_t kOutputHighCode = 0xF00A;
constexpr double kCoarseSpanTolerance = 5.0 / 65536;
constexpr double kFineSpanTolerance = 1.0 / 65536;
constexpr unsigned kOutputOffsetRange = 3;  // The most sensitive one.
constexpr Window kCoarseOutputZero = Window::Around(kZeroCounts, 2);
constexpr Window kFineOutputZero = Window::Around(kZeroCounts, 0.5);

// Keeps an estimated start within 32 to 224, so that a poor estimate leaves the search room to
// step both ways: 250 becomes 224.
std::uint8_t ClearOfEnds(std::uint8_t code) { return std::clamp<std::uint8_t>(code, 0x20, 0xE0); }

}  // namespace

// What distinguishes one output offset search from another. The output code is one that should
// give 0 V, and the last two fields are the reasons reported when the trim ends at its top or
// bottom code.
struct dqGlumarCwBoard::OutputOffsetSearch {
  OutputTrim trim;
  std::uint16_t output_code;
  std::optional<std::pair<int, int>> estimate_from;  // Without these, it starts at mid-scale.
  Window window;
  CalReason at_top;
  CalReason at_bottom;
};

// The base constructor has already made devHelper when these members are initialised. They are
// handed its raw pointer, and devHelper keeps the ownership.
dqGlumarCwBoard::dqGlumarCwBoard(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                                 DQDelay* shared_delay)
    : GlumarEngine(pci_board, addresses, shared_delay),
      input_pot_(devHelper.get()),
      coarse_offset_dac_(devHelper.get()) {}

void dqGlumarCwBoard::WriteDAC(std::uint16_t code) {
  WriteChosenOutput(code,
                    [this](std::uint32_t port, std::uint16_t value) { board->Routw(port, value); });
}

void dqGlumarCwBoard::WriteInputTrims(InputCodes codes) {
  coarse_offset_dac_.Write(codes.coarse);
  input_pot_.WriteTrim(kOffsetWiper, codes.fine);
  input_pot_.WriteTrim(kGainWiper, codes.gain);
}

void dqGlumarCwBoard::LogFailedSearch(const char* search, int iteration) const {
  lout(kLogFailure) << search << " failed: iteration=" << iteration << "ADRange()=" << ADRange()
                    << endl;
}

// Trims the fine offset until a grounded input reads within 0.25 of 32768. The first attempt
// estimates its start from the readings at both ends of the trim; a repeat passes keep_start and
// goes on from the code of the last round, which is already close.
std::int32_t dqGlumarCwBoard::CalBipolarADOffset(InputCodes codes, bool keep_start) {
  const TabIt scope = EnterSearch("dqGlumarCwBoard::CalBipolarADOffset");
  LoadGroundedInput(codes);

  std::uint8_t start = codes.fine;
  if (!keep_start) {
    ReadWithFineOffset(kMidScale);  // Lets the converter settle on the new source.
    const TrimPoint bottom{0, ReadWithFineOffset(0)};
    const TrimPoint top{kTopCode, ReadWithFineOffset(kTopCode)};
    start = ClearOfEnds(static_cast<std::uint8_t>(EstimateCode(bottom, top, kZeroCounts)));
    lout(kLogStep) << endl;
  }
  lout(kLogStep) << "adTarget=" << dec << kZeroCounts << hex << endl;
  lout(kLogStep) << "Initial offsetCode=" << start << endl;

  const SearchEnd end = StepSearch{std::bind_front(&dqGlumarCwBoard::ReadWithFineOffset, this),
                                   Window::Around(kZeroCounts, 0.25), Sense::kRaises}
                            .From(start);
  lout(kLogStep) << "Final offsetCode=" << end.code << endl;
  codes.fine = end.code;
  return end.Reason(kMaxBipolarOffset, kMinBipolarOffset);
}

// Trims the gain until the slope between ground and the reference is 3276.8 counts per volt. The
// offset has to be trimmed first, and is checked again at the end because a change of gain can
// shift the zero.
std::int32_t dqGlumarCwBoard::CalBipolarADGain(InputCodes codes, bool keep_start) {
  const TabIt scope = EnterSearch("dqGlumarCwBoard::CalBipolarADGain");
  const float reference = ReadReferenceVoltage(calCode);
  lout(kLogStep) << "offsetTarget=" << double{kZeroCounts} << endl;
  lout(kLogStep) << "targetSlope=" << kCountsPerVolt << endl;
  lout(kLogStep) << "vRef=" << reference << endl;
  lout(kLogStep) << "gain=" << RangeGain() << endl << endl;
  const GainProbe probe = ProbeAgainst(kGround, reference, 0);
  // The slope is divided by the probe's volts, so a reference that is zero or not finite has to
  // stop the search here.
  if (!probe.Usable()) return kDidNotConverge;

  SelectInputSource(calCode);
  WriteInputTrims(codes);
  Reading();

  std::uint8_t start = codes.gain;
  if (!keep_start) {
    lout(kLogStep) << "Determining gain sensitivity..." << endl;
    start = ClearOfEnds(
        EstimateStart([&](unsigned code) { return MeasureSlope(input_pot_, probe, code); }, 96, 160,
                      kCountsPerVolt));
    lout(kLogStep) << endl;
  }
  lout(kLogStep) << "Initial gainCode = " << start << endl;
  if (start == 0 || start == kTopCode) lout(kLogFailure) << "startCode OUT OF RANGE!!!" << endl;

  const SearchEnd end = SearchGain(probe, start);
  lout(kLogStep) << endl;
  codes.gain = end.code;
  const std::int32_t reason = end.Reason(kMaxBipolarGain, kMinBipolarGain);
  if (reason != kCalOk) return reason;

  // The zero is read again with the final gain. Beyond half a count, kTryAgain makes the pass
  // repeat both searches from the codes found so far: 32768.4 passes, 32768.7 does not.
  const double zero = ReadSource(input_pot_, kGround, codes.gain);
  lout(kLogStep) << "Final gainCode=" << codes.gain << endl;
  return Window::Around(kZeroCounts, 0.5).Holds(zero) ? kCalOk : kTryAgain;
}

// Trims the unipolar gain from the range's bipolar fine offset and gain codes, so the bipolar pass
// must have run before. Ground is raised first; if it were cut off at 0, the measured difference,
// and with it the slope, would come out too small.
std::int32_t dqGlumarCwBoard::CalUnipolarADGain(InputCodes codes, bool /*keep_start*/) {
  const TabIt scope = EnterSearch("dqGlumarCwBoard::CalUnipolarADGain");
  const float reference = ReadReferenceVoltage(calCode);
  lout(kLogStep) << "vRef = " << reference << endl;
  lout(kLogStep) << "gain = " << RangeGain() << endl;
  lout(kLogStep) << "targetSlope = " << kCountsPerVolt << endl << endl;
  const GainProbe probe = ProbeAgainst(kGround, reference, 0);
  if (!probe.Usable()) return kDidNotConverge;

  const InputCodes bipolar = CodesOfRange(ADRange(), false);
  SelectInputSource(kGround);
  WriteInputTrims(bipolar);
  codes.fine = bipolar.fine;
  codes.gain = bipolar.gain;

  const SearchEnd ground = RaiseUnipolarGround();
  if (!ground.converged) return kDidNotConverge;
  // This raised code is temporary: the offset search that follows replaces it with the real one.
  codes.coarse = ground.code;
  // Puts the found code back on the DAC, so that the slopes below don't depend on which code the
  // search tried last.
  ReadWithCoarseOffset(codes.coarse);

  lout(kLogStep) << "Determining gain sensitivity..." << endl;
  const TrimPoint low{96, MeasureSlope(input_pot_, probe, 96)};
  const TrimPoint high{160, MeasureSlope(input_pot_, probe, 160)};
  const auto start = static_cast<std::uint8_t>(EstimateCode(high, low, kCountsPerVolt));
  lout(kLogStep) << "gainSens = " << (high.reading - low.reading) / (high.code - low.code) << endl
                 << endl;
  lout(kLogStep) << "Initial gainCode=" << start << endl;

  const SearchEnd end = SearchGain(probe, start);
  const std::int32_t reason = end.Reason(kMaxUnipolarGain, kMinUnipolarGain);
  // A failed search leaves the bipolar gain code in place.
  if (reason == kCalOk) codes.gain = end.code;
  return reason;
}

// Brings ground down to the edge of code 0, coarse trim first and then fine. It needs the gain
// search of the same range to have run just before, for both the gain code and
// unipolar_coarse_start_.
std::int32_t dqGlumarCwBoard::CalUnipolarADOffset(InputCodes codes, bool /*keep_start*/) {
  const TabIt scope = EnterSearch("dqGlumarCwBoard::CalUnipolarADOffset");
  LoadGroundedInput(codes);
  Reading();

  // Below ground there is nothing to read, so the coarse trim comes down to it from above.
  lout(kLogStep) << "Initial offsetCode=" << unipolar_coarse_start_ << endl;
  const SearchEnd coarse = StepSearch{std::bind_front(&dqGlumarCwBoard::ReadWithCoarseOffset, this),
                                      kCoarseGround, Sense::kRaises}
                               .From(unipolar_coarse_start_);
  lout(kLogStep) << "Course offsetCode=" << coarse.code << endl << endl;
  const std::int32_t reason = coarse.Reason(kMinUnipolarOffset, kMaxUnipolarOffset);
  if (reason != kCalOk) return reason;

  const double ground = ReadWithFineOffset(codes.fine);
  // If the coarse trim went too far, one step up puts ground above the window's floor or near it,
  // and the fine trim does the rest. With coarse code 120, a reading of 0.1 gives 121, while 0.3
  // and 0.45 keep 120.
  codes.coarse = coarse.code + (kFineGround.Below(ground) ? 1 : 0);
  coarse_offset_dac_.Write(codes.coarse);

  // The reading dates from before the coarse step, but a step is made just when it was below the
  // window, so the fine search then runs in any case.
  if (!kFineGround.Holds(ground)) {
    const SearchEnd fine = RefineUnipolarOffset(codes.fine);
    if (!fine.converged) return kDidNotConverge;
    codes.fine = fine.code;
  }
  if (codes.fine == kTopCode) return kMinUnipolarOffset;
  return codes.fine == 0 ? kMaxUnipolarOffset : kCalOk;
}

// Each device object holds a source selection of its own, so both are set; otherwise a write
// through one of them would go out with an outdated source.
void dqGlumarCwBoard::SelectInputSource(unsigned source) {
  SelectSource(coarse_offset_dac_, source);
  SelectSource(input_pot_, source);
}

void dqGlumarCwBoard::LoadGroundedInput(InputCodes codes) {
  SelectInputSource(kGround);
  coarse_offset_dac_.Write(codes.coarse);
  input_pot_.WriteTrim(kGainWiper, codes.gain);
  input_pot_.WriteTrim(kOffsetWiper, codes.fine);
}

double dqGlumarCwBoard::ReadWithCoarseOffset(std::uint8_t code) {
  coarse_offset_dac_.Write(code);
  return Reading();
}

double dqGlumarCwBoard::ReadWithFineOffset(std::uint8_t code) {
  input_pot_.WriteTrim(kOffsetWiper, code);
  return Reading();
}

// Two readings high on the trim give a line from which two codes are estimated: the start of this
// search, near a reading of 22, and the later start of the offset search, near 5.
SearchEnd dqGlumarCwBoard::RaiseUnipolarGround() {
  const TrimPoint high{191, ReadWithCoarseOffset(191)};
  const TrimPoint top{kTopCode, ReadWithCoarseOffset(kTopCode)};
  unipolar_coarse_start_ = static_cast<std::uint8_t>(EstimateCode(high, top, kNearlyGround));
  const auto start = static_cast<std::uint8_t>(EstimateCode(high, top, kRaisedGround.target));
  lout(kLogStep) << "Initial offsetCode=" << start << endl;

  const auto measure = [this](unsigned code) {
    const double reading = ReadWithCoarseOffset(code);
    lout(kLogStep) << "offsetCode = " << code << endl;
    return reading;
  };
  const SearchEnd end = StepSearch{measure, kRaisedGround, Sense::kRaises}.From(start);
  lout(kLogStep) << "Final offsetCode=" << end.code << mark;
  return end;
}

// Sense::kLowers tells the search that a higher gain code gives a smaller slope, so it steps up
// while the slope is too steep.
SearchEnd dqGlumarCwBoard::SearchGain(const GainProbe& probe, std::uint8_t start) {
  const auto measure = [&](unsigned code) {
    const double slope = MeasureSlope(input_pot_, probe, code);
    lout(kLogStep) << "gainCode=" << code << ";   gainSlope=" << slope << endl << endl;
    return slope;
  };
  const SearchEnd end = StepSearch{measure, kSlopeWindow, Sense::kLowers}.From(start);
  lout(kLogStep) << "Final gainCode=" << end.code << endl;
  return end;
}

// Searches within 8 codes of the start: from 100 it covers 92 to 108. The bounds are 8-bit, so
// from 250 the top would be 258 - 256 = 2.
SearchEnd dqGlumarCwBoard::RefineUnipolarOffset(std::uint8_t start) {
  lout(kLogStep) << "Start Refining offsetCode; offsetCode=" << start << endl;
  // Near an end of the trim a bound wraps, and the code stays as it is.
  const StepSearch search{.measure = std::bind_front(&dqGlumarCwBoard::ReadWithFineOffset, this),
                          .window = kFineGround,
                          .sense = Sense::kRaises,
                          .top = static_cast<std::uint8_t>(start + kRefinementReach),
                          .bottom = static_cast<std::uint8_t>(start - kRefinementReach)};
  const SearchEnd end = search.From(start);
  lout(kLogStep) << "Final offsetCode=" << end.code << endl;
  return end;
}

// The order matters: fine trims can correct only what the coarse ones leave over, and each search
// loads the codes found by those before it. The first failure ends the sequence.
std::int32_t dqGlumarCwBoard::TrimOutput() {
  using Self = dqGlumarCwBoard;
  SelectSource(trim_dac_, calCode);
  for (const auto search :
       {&Self::CalDACCoarseGain,
        unipolar != 0 ? &Self::CalDACCoarseOffsetUnipolar : &Self::CalDACCoarseOffset,
        &Self::CalDACFineGain,
        unipolar != 0 ? &Self::CalDACFineOffsetUnipolar : &Self::CalDACFineOffset}) {
    if (const std::int32_t reason = (this->*search)(); reason != kCalOk) return reason;
  }
  return kCalOk;
}

std::int32_t dqGlumarCwBoard::CalDACCoarseGain() {
  LoadADCTrims(ADRange());
  for (const OutputTrim trim : {kFineGain, kCoarseGain, kCoarseOffset, kFineOffset}) {
    WriteOutputTrim(trim, kMidScale);
  }
  // The search's own measurement at codes 96 and 160 also supplies the estimate of where the span
  // ratio reaches 1.
  const StepSearch search =
      SpanSearch(kCoarseGain, kOutputLowCode, kOutputHighCode, kCoarseSpanTolerance);
  const SearchEnd end = search.From(EstimateStart(search.measure, 96, 160, 1.0));
  OutputCode(kCoarseGain) = end.code;
  return end.Reason(kMaxBipolarGain, kMinBipolarGain);
}

std::int32_t dqGlumarCwBoard::CalDACFineGain() {
  // The coarse offset search left the input trims of kOutputOffsetRange loaded, and only the range
  // was put back after it, so the trims are loaded afresh.
  LoadADCTrims(ADRange());
  WriteOutputTrimsBefore(kFineGain);
  const SearchEnd end =
      SpanSearch(kFineGain, kOutputLowCode, kOutputHighCode, kFineSpanTolerance).From(kMidScale);
  OutputCode(kFineGain) = end.code;
  return end.Reason(kMaxBipolarGain, kMinBipolarGain);
}

// These trims lower the output, so it is their top code that gives the minimum offset.
std::int32_t dqGlumarCwBoard::CalDACCoarseOffset() {
  // Code 0x8000 is 0 V on a bipolar output. The unipolar variants use code 0 for the same voltage.
  return SearchOutputOffset({kCoarseOffset, kOutputMidCode, std::pair{96, 160}, kCoarseOutputZero,
                             kMinUnipolarOffset, kMaxUnipolarOffset});
}

std::int32_t dqGlumarCwBoard::CalDACCoarseOffsetUnipolar() {
  return SearchOutputOffset({kCoarseOffset, 0, std::pair{0, 32}, kCoarseOutputZero,
                             kMinUnipolarOffset, kMaxUnipolarOffset});
}

std::int32_t dqGlumarCwBoard::CalDACFineOffset() {
  return SearchOutputOffset({kFineOffset, kOutputMidCode, std::nullopt, kFineOutputZero,
                             kMinBipolarOffset, kMaxBipolarOffset});
}

std::int32_t dqGlumarCwBoard::CalDACFineOffsetUnipolar() {
  return SearchOutputOffset(
      {kFineOffset, 0, std::nullopt, kFineOutputZero, kMinUnipolarOffset, kMaxUnipolarOffset});
}

// The comparison relies on OutputTrim's enumerators standing in the order of the searches. The
// same values index the cells and the trim DAC's channels, so they can't be reordered alone.
void dqGlumarCwBoard::WriteOutputTrimsBefore(OutputTrim searched) {
  for (const OutputTrim trim : {kCoarseGain, kFineGain, kCoarseOffset, kFineOffset}) {
    WriteOutputTrim(trim, trim < searched ? OutputCode(trim) : kMidScale);
  }
}

// Reads the output on a bipolar input range even when the output is unipolar, so that an error to
// either side of 0 V shows as a count above or below 32768.
std::int32_t dqGlumarCwBoard::SearchOutputOffset(const OutputOffsetSearch& row) {
  const StepSearch search = OffsetSearch(row.trim, row.window);
  const auto load_range = [this] { LoadADCTrims(kOutputOffsetRange); };
  const SearchEnd end = OnBipolarRange(load_range, [&] {
    WriteOutputTrimsBefore(row.trim);
    // One write is enough, since the search's measurement changes the trim and leaves the output
    // code alone.
    WriteDAC(row.output_code);
    if (!row.estimate_from) return search.From(kMidScale);
    // The estimate aims at the window's lower edge.
    const auto [first, second] = *row.estimate_from;
    // For the coarse window of 32768 plus or minus 2, the target is 32766.
    return search.From(
        EstimateStart(search.measure, first, second, row.window.target + row.window.low));
  });
  OutputCode(row.trim) = end.code;
  return end.Reason(row.at_top, row.at_bottom);
}
