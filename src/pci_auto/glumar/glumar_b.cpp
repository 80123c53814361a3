/*
 * Trims a board's inputs and outputs with coarse and fine offset channels and gain trims. The
 * input methods select a reference source, estimate a start from measurements unless the caller
 * keeps its own, and walk from there with StepSearch. The bipolar gain and unipolar offset methods
 * then check the other trim and return kTryAgain if it is off. Coarse offset and gain searches of
 * the input accept the code they reach at the step limit; the fine offset searches do not. For an
 * output, the gain is trimmed before the offset, with the board's own A/D converter measuring.
 */
#include "pci_auto/glumar/glumar_b.h"

#include <algorithm>

#include "device_interface/log_stream.h"
#include "pci_auto/engine/glumar_registers.h"
#include "platform/system/bus.h"

namespace {

constexpr unsigned kZeroCounts = 2048;  // On a bipolar range.
constexpr double kVoltsPerCount = 20.0 / 4096;
// Tighter than the 0.05 and 0.1 with which CheckUnipolarTrims is called, so a gain that has just
// passed its search can drift a little before a retry is asked for.
constexpr double kSlopeTolerance = 0.04;
constexpr StepLimit kCoarseLimit = StepLimit::AcceptAfter(511);

constexpr std::uint16_t kOutputLowCode = 0x200;
constexpr std::uint16_t kOutputMidCode = 0x800;
constexpr std::uint16_t kOutputHighCode = 0xE00;
constexpr double kCoarseSpanTolerance = 5.0 / 1024;
constexpr double kFineSpanTolerance = 1.0 / 40960;

// The GlumarCn's D/A control word, without the ranges.
constexpr std::uint16_t kChooseOutput0 = 0x26;
// The output's number plus one stands at bit 5: 1 << 5 | 6 is 0x26 and 2 << 5 | 6 is 0x46.
constexpr std::uint16_t kChooseOutput1 = 0x46;

// A search starts clear of its trim's ends, where it would stop at once.
constexpr std::uint8_t kMargin = 16;

// The device's top code has to be at least 32, or the clamp's bounds would cross. With a top of
// 255, a code of 5 becomes 16 and 250 becomes 239.
std::uint8_t ClearOfEnds(std::uint8_t code, const dqPCICalMechanism& device) {
  return std::clamp<unsigned>(code, kMargin, device.TopCode() - kMargin);
}

// The code at which the line through both points meets the target, as the trim would take it.
std::uint8_t Interpolate(TrimPoint from, TrimPoint other, double target) {
  // Readings of 2060 at code 0 and 2035 at code 255 with a target of 2048 give 122.4 steps, so
  // code 122. Equal readings give 0, which ClearOfEnds lifts to 16.
  return static_cast<std::uint8_t>(Truncate(from.code + StepsToTarget(from, other, target)));
}

}  // namespace

// The base constructor has to have made devHelper by the time gain_pot_ takes its pointer. The
// base's members are also destroyed after gain_pot_, so the helper outlives it.
dqGlumarBBoard::dqGlumarBBoard(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                               DQDelay* shared_delay)
    : GlumarEngine(pci_board, addresses, shared_delay), gain_pot_(devHelper.get()) {
  sampleCount = 50;
}

void dqGlumarBBoard::WriteDAC(std::uint16_t code) {
  for (const std::uint32_t output : {glumar::kDACData, glumar::kSecondDACData}) {
    board->Routw(BADR[4] + output, code);
    delay->Delay(dacDelay);
  }
}

void dqGlumarBBoard::WriteDACControl() {
  board->Routw(BADR[1] + glumar::kDACControl,
               glumar::BothOutputRanges(dacRangeBits) | dacControlFlag << 1);
}

void dqGlumarBBoard::WriteInputTrims(InputCodes codes) {
  trim_dac_.Write(kCoarseChannel, codes.coarse);
  trim_dac_.Write(kFineChannel, codes.fine);
  gain_pot_.WriteTrim(kGainWiper, codes.gain);
}

std::uint8_t dqGlumarBBoard::DefaultADCode(unsigned cell) const {
  return cell > 0 && cell % 3 == 0 ? kMidScale / 2 : kMidScale;
}

std::uint8_t dqGlumarBBoard::OutputTrimToLoad(OutputTrim trim, std::uint8_t stored) const {
  // The outputs have no fine offset: those two channels trim the input.
  return trim == kFineOffset ? kTopCode : stored;
}

// The coarse search aims to bring ground within 1 count of 2048 and the fine one within 0.25. The
// fine search decides convergence, as the coarse one accepts its step limit and leaves the
// remainder to the fine trim.
std::int32_t dqGlumarBBoard::CalBipolarADOffset(InputCodes codes, bool keep_start) {
  const TabIt scope = EnterSearch("dqGlumarBBoard::CalBipolarADOffset", kLogStep);
  SelectSource(trim_dac_, kGround);
  SelectSource(gain_pot_, kGround);
  WriteInputTrims(codes);

  std::uint8_t start = codes.coarse;
  if (!keep_start) {
    ReadWithOffset(kCoarseChannel, kMidScale);  // Lets the converter settle on the new source.
    const TrimPoint bottom{0, ReadWithOffset(kCoarseChannel, 0)};
    const TrimPoint top{kTopCode, ReadWithOffset(kCoarseChannel, kTopCode)};
    start = Interpolate(bottom, top, kZeroCounts);
  }
  start = ClearOfEnds(start, trim_dac_);
  lout(kLogStep) << "adTarget=" << dec << kZeroCounts << hex << endl;
  lout(kLogStep) << "Initial offsetCode=" << start << endl;

  const auto search = [&](std::uint8_t channel, const char* label, double tolerance,
                          StepLimit limit) {
    const auto measure = [this, channel, label](unsigned code) {
      const double reading = ReadWithOffset(channel, code);
      lout(kLogStep) << label << code << endl << endl;
      return reading;
    };
    return StepSearch{measure, Window::Around(kZeroCounts, tolerance), Sense::kLowers, kTopCode,
                      limit};
  };
  codes.coarse = search(kCoarseChannel, "offsetCode = ", 1.0, kCoarseLimit).From(start).code;
  lout(kLogStep) << "Final offsetCode=" << codes.coarse << endl << endl;

  lout(kLogStep) << "fine offset adjustment..." << endl;
  const SearchEnd fine = search(kFineChannel, "fine offsetCode = ", 0.25, {}).From(kMidScale);
  codes.fine = fine.code;
  return fine.converged ? OffsetReason(codes) : kDidNotConverge;
}

std::int32_t dqGlumarBBoard::CalBipolarADGain(InputCodes codes, bool keep_start) {
  const TabIt scope = EnterSearch("dqGlumarBBoard::CalBipolarADGain", kLogStep);
  const float reference = ReadReferenceVoltage(calCode);
  lout(kLogStep) << "vRef = " << reference << endl;
  lout(kLogStep) << "targetSlope = " << kCountsPerVolt << endl;
  lout(kLogStep) << "offsetTarget = " << double{kZeroCounts} << endl;
  lout(kLogStep) << "gain = " << RangeGain() << endl << endl;
  const GainProbe probe = ProbeAgainst(kGround, reference, 0);
  if (!probe.Usable()) return kDidNotConverge;

  SelectSource(trim_dac_, calCode);
  WriteInputTrims(codes);
  Reading();

  std::uint8_t start = codes.gain;
  if (!keep_start) {
    lout(kLogStep) << "Determining gain sensitivity..." << endl;
    start = EstimateGainCode(probe);
  }
  // Of the low starts, only the lower half of the margin is moved.
  if (start <= kMargin / 2 || start > kMargin) start = ClearOfEnds(start, gain_pot_);

  const SearchEnd end = SearchGain(probe, start, ";    gainCode=");
  // Kept even when the search ends at one end of the trim, while CalUnipolarADGain takes the code
  // only on success.
  codes.gain = end.code;
  const std::int32_t reason = end.Reason(kMaxBipolarGain, kMinBipolarGain);
  if (reason != kCalOk) return reason;

  lout(kLogStep) << "Checking the offset..." << endl;
  // Moving the gain can shift the zero. A ground reading more than 0.5 count from 2048 asks for
  // another try instead of failing.
  const double zero = ReadSource(gain_pot_, kGround, codes.gain);
  return Window::Around(kZeroCounts, 0.5).Holds(zero) ? kCalOk : kTryAgain;
}

std::int32_t dqGlumarBBoard::CalUnipolarADOffset(InputCodes codes, bool keep_start) {
  const TabIt scope = EnterSearch("dqGlumarBBoard::CalUnipolarADOffset", kLogStep);
  const UnipolarReferences references = ReadUnipolarReferences();
  // kVoltsPerCount is for a bipolar range, and a unipolar one spans half as many volts, hence the
  // 2. A low reference of 0.01 V at a gain of 100 gives 2 x 0.01 x 100 x 204.8 = 409.6 counts.
  const double target = 2.0 * references.low_volts * RangeGain() / kVoltsPerCount;
  lout(kLogStep) << "targetCode = " << target << endl;
  lout(kLogStep) << "gainTarget = " << kCountsPerVolt << endl;
  lout(kLogStep) << "gain = " << RangeGain() << endl << endl;
  if (!references.probe.Usable()) return kDidNotConverge;

  SelectSource(trim_dac_, references.probe.low_source);
  trim_dac_.Write(kCoarseChannel, codes.coarse);
  trim_dac_.Write(kFineChannel, kMidScale);
  ReadSource(gain_pot_, references.probe.low_source, codes.gain);

  std::uint8_t start = codes.coarse;
  if (!keep_start) {
    // A higher code lowers the reading, and a unipolar reading cannot go below 0. Taking both
    // points from the lower half of the trim keeps away from high codes, where readings stuck at 0
    // would bend the line.
    const TrimPoint middle{kMidScale, ReadWithOffset(kCoarseChannel, kMidScale)};
    const TrimPoint bottom{0, ReadWithOffset(kCoarseChannel, 0)};
    start = Interpolate(middle, bottom, target);
    lout(kLogStep) << endl;
  }
  start = ClearOfEnds(start, trim_dac_);
  lout(kLogStep) << "Initial offsetCode = " << start << endl;

  const auto search = [&](std::uint8_t channel, double tolerance, StepLimit limit) {
    return StepSearch{[this, channel](unsigned code) { return ReadWithOffset(channel, code); },
                      Window::Around(target, tolerance), Sense::kLowers, kTopCode, limit};
  };
  codes.coarse = search(kCoarseChannel, 0.5, kCoarseLimit).From(start).code;
  lout(kLogStep) << "Final offsetCode = " << codes.coarse << endl << endl;

  lout(kLogStep) << "Initial fine offsetCode = " << kMidScale << endl;
  const SearchEnd fine = search(kFineChannel, 0.1, {}).From(kMidScale);
  codes.fine = fine.code;
  lout(kLogStep) << "Final fine offsetCode = " << codes.fine << endl << endl;
  if (!fine.converged) return kDidNotConverge;

  lout(kLogStep) << "Checking the gain..." << endl;
  return CheckUnipolarTrims(codes, references.probe, 0.05);
}

std::int32_t dqGlumarBBoard::CalUnipolarADGain(InputCodes codes, bool keep_start) {
  const TabIt scope = EnterSearch("dqGlumarBBoard::CalUnipolarADGain", kLogStep);
  const GainProbe probe = ReadUnipolarReferences().probe;
  lout(kLogStep) << "targetSlope = " << kCountsPerVolt << endl;
  lout(kLogStep) << "gain = " << RangeGain() << endl << endl;
  if (!probe.Usable()) return kDidNotConverge;

  SelectSource(trim_dac_, probe.low_source);
  SelectSource(gain_pot_, probe.low_source);
  std::uint8_t start = codes.gain;
  if (keep_start) {
    WriteInputTrims(codes);
  } else {
    trim_dac_.Write(kCoarseChannel, UnipolarCoarseStart());
    trim_dac_.Write(kFineChannel, kMidScale);
    gain_pot_.WriteTrim(kGainWiper, CodesOfRange(ADRange(), false).gain);
    start = EstimateGainCode(probe);
  }

  const SearchEnd end = SearchGain(probe, ClearOfEnds(start, gain_pot_), ";   gainCode=");
  const std::int32_t reason = end.Reason(kMaxUnipolarGain, kMinUnipolarGain);
  if (reason == kCalOk) codes.gain = end.code;
  return reason;
}

// Called after an offset search, which may have shifted the gain. A slope outside the window asks
// for another try, and the offset codes are judged only when the slope holds.
std::int32_t dqGlumarBBoard::CheckUnipolarTrims(InputCodes codes, const GainProbe& probe,
                                                double tolerance) {
  const double slope = MeasureSlope(gain_pot_, probe, codes.gain);
  return Window::Around(kCountsPerVolt, tolerance).Holds(slope) ? OffsetReason(codes) : kTryAgain;
}

dqGlumarBBoard::UnipolarReferences dqGlumarBBoard::ReadUnipolarReferences() {
  const unsigned low_source = UnipolarLowSource(ADRange());
  const float high_volts = ReadReferenceVoltage(calCode);
  const float low_volts = ReadReferenceVoltage(low_source);
  lout(kLogStep) << "HiVRef = " << high_volts << endl;
  lout(kLogStep) << "LoVRef = " << low_volts << endl;
  return {low_volts, ProbeAgainst(low_source, high_volts, low_volts)};
}

double dqGlumarBBoard::ReadWithOffset(std::uint8_t channel, std::uint8_t code) {
  trim_dac_.Write(channel, code);
  return Reading();
}

std::uint8_t dqGlumarBBoard::EstimateGainCode(const GainProbe& probe) {
  const std::uint8_t estimate = EstimateStart(
      [&](unsigned code) { return MeasureSlope(gain_pot_, probe, code); }, 0, 96, kCountsPerVolt);
  lout(kLogStep) << endl;
  return estimate;
}

// The search accepts its step limit, so the result shows a problem only at an end of the trim or
// after a slope that is not a number.
SearchEnd dqGlumarBBoard::SearchGain(const GainProbe& probe, std::uint8_t start,
                                     const char* code_label) {
  const auto measure = [&](unsigned code) {
    const double slope = MeasureSlope(gain_pot_, probe, code);
    lout(kLogStep) << "gainSlope=" << slope << code_label << code << endl << endl;
    return slope;
  };
  lout(kLogStep) << "Initial gainCode = " << start << endl;
  const SearchEnd end = StepSearch{measure, Window::Around(kCountsPerVolt, kSlopeTolerance),
                                   Sense::kRaises, gain_pot_.TopCode(), kCoarseLimit}
                            .From(start);
  lout(kLogStep) << "Final gainCode = " << end.code << endl;
  return end;
}

std::int32_t dqGlumarBBoard::TrimOutput() {
  // Gain comes first because CalDACOffset writes the gain codes found here before it looks for
  // zero; a gain failure skips the offset altogether.
  const std::int32_t reason = CalDACGain();
  return reason != kCalOk ? reason : CalDACOffset();
}

std::int32_t dqGlumarBBoard::CalDACGain() {
  const TabIt scope = EnterSearch("dqGlumarBBoard::CalDACGain", kLogStep);
  // The outputs are measured through the A/D converter, so its own trims are loaded first.
  LoadADCTrims(ADRange());
  SelectSource(trim_dac_, calCode);
  // The fine offset is left out because its channel trims the input on this board, and changing it
  // would undo part of what LoadADCTrims has just set.
  for (const OutputTrim trim : {kCoarseGain, kFineGain, kCoarseOffset}) {
    WriteOutputTrim(trim, kMidScale);
  }

  const StepSearch coarse =
      SpanSearch(kCoarseGain, kOutputLowCode, kOutputHighCode, kCoarseSpanTolerance);
  const TrimPoint low{96, coarse.measure(96)};
  const TrimPoint high{160, coarse.measure(160)};
  // A span of 0.99 at code 96 and 1.02 at 160 gives 0.01 / (0.03 / 64) = 21.3 steps, so the start
  // is 96 + 21 = 117.
  const auto start = static_cast<std::uint8_t>(EstimateCode(low, high, 1.0));
  const SearchEnd coarse_end = coarse.From(ClearOfEnds(start, trim_dac_));
  OutputCode(kCoarseGain) = coarse_end.code;

  // Runs even if the coarse search ended at a limit, so both codes are stored; the coarse reason
  // is then the one returned.
  const SearchEnd fine_end =
      SpanSearch(kFineGain, kOutputLowCode, kOutputHighCode, kFineSpanTolerance).From(kMidScale);
  OutputCode(kFineGain) = fine_end.code;

  // A fine code at an end of its trim ran out before the span came within its window.
  const std::int32_t reason = coarse_end.Reason(kMaxBipolarGain, kMinBipolarGain);
  return reason != kCalOk ? reason : fine_end.Reason(kMaxBipolarGain, kMinBipolarGain);
}

std::int32_t dqGlumarBBoard::CalDACOffset() {
  const TabIt scope = EnterSearch("dqGlumarBBoard::CalDACOffset", kLogStep);
  // Worked out before OnBipolarRange, since `unipolar` also sets the polarity bit of the A/D
  // control word. A unipolar output gives 0 V at code 0 and a bipolar one at 0x800; a bipolar
  // input range reads either as 2048.
  const std::uint16_t zero_volts = unipolar != 0 ? 0 : kOutputMidCode;
  const StepSearch search = OffsetSearch(kCoarseOffset, Window::Around(kZeroCounts, 1.0));
  const SearchEnd end = OnBipolarRange(
      [&] { SetADRange(DACOffsetADRange()); },
      [&] {
        SelectSource(trim_dac_, calCode);
        WriteOutputTrim(kCoarseGain, OutputCode(kCoarseGain));
        WriteOutputTrim(kFineGain, OutputCode(kFineGain));
        WriteOutputTrim(kCoarseOffset, kMidScale);
        WriteDAC(zero_volts);
        const TrimPoint low{96, search.measure(96)};
        const TrimPoint high{160, search.measure(160)};
        return search.From(ClearOfEnds(Interpolate(high, low, kZeroCounts), trim_dac_));
      });
  OutputCode(kCoarseOffset) = end.code;
  return end.Reason(kMaxUnipolarOffset, kMinUnipolarOffset);
}

// The control word has to choose the output before the data goes out, with a delay between the
// two. For output 0 at range bits 1 the word is 0x500 | 0x26 = 0x526; a channel other than 0
// chooses output 1.
void dqGlumarCnBoard::WriteDAC(std::uint16_t code) {
  const auto write = [](std::uint32_t port, std::uint16_t value) {
    sys::Use<sys::Ports>().Out16(port, value);
  };
  write(BADR[1] + glumar::kDACControl, glumar::BothOutputRanges(dacRangeBits) |
                                           (dacChannel == 0 ? kChooseOutput0 : kChooseOutput1));
  delay->Delay(dacDelay);
  WriteChosenOutput(code, write);
}
