/*
 * Searches the output trims in two stages: a bisection picks a start code, and stepping finishes
 * from there. DoDACCal passes a supported range to the base class's CalibrateOutput, which reaches
 * the overrides here through virtual method pointers; SearchGain and SearchOffset do their work.
 * With +/-5 V as the only output range, one output code is one count, so spans and tolerances are
 * used unscaled.
 */
#include "pci_auto/jovark/jovark_ko.h"

#include "pci_auto/paced/trim_log.h"

using enum TrimKind;

namespace {

constexpr unsigned kFiveVoltInput = 1;
constexpr int kGainRevisits = 4;

std::uint8_t BisectToWindow(double tolerance, double target, const TrimMeasure& measure) {
  const BisectionRule rule = {
      .sense = Sense::kLowers, .window = tolerance, .window_includes_edge = true};
  // Only the code is passed on; whether it stands at an end is judged after the stepping.
  return BisectTrim(rule, target, measure).code;
}

}  // namespace

dqCalJovarkKo::dqCalJovarkKo(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                             DQDelay* shared_delay)
    : dqCalJovarkKe(pci_board, addresses, shared_delay) {
  // Set once the base constructor has already read the coefficients, so that first read did not
  // use these values.
  firstRange = 1;
  dacCoeffCount = kOutputs;
}

// Unlike the base version, this does not itself reread the input coefficients first.
std::int32_t dqCalJovarkKo::DoDACCal(unsigned channel, unsigned range) {
  if (channel >= kOutputs) return DACFailure(kDidNotConverge, channel, range);
  return IsDACRangeSupported(range) ? CalibrateOutput(channel, range, kFiveVoltInput) : kCalOk;
}

std::int32_t dqCalJovarkKo::CalDACCoarseGain() {
  const TabIt scope = EnterSearch("dqCalJovarkKo::CalDACCoarseGain");
  return SearchGain(kCoarseGain, kBipolarPoints,
                    {.tolerance = 100, .pick_smaller_at = kGainRevisits});
}

std::int32_t dqCalJovarkKo::CalDACFineGain() {
  const TabIt scope = EnterSearch("dqCalJovarkKo::CalDACFineGain");
  return SearchGain(
      kFineGain, {0x3333, 0xCCCC},
      {.tolerance = 1, .revisit_limit = kGainRevisits, .pick_smaller_at = kGainRevisits});
}

std::int32_t dqCalJovarkKo::SearchGain(TrimKind trim, OutputPoints points,
                                       const SteppingRule& rule) {
  const bool fine = trim == kFineGain;
  const auto measure = [&](std::uint8_t code) {
    WriteOutputTrim(trim, code);
    const double at_high = ReadOutputAt(points.high, kOutputSettle);
    // Each point gets its own settling time, since the output has to swing between them: 39321
    // codes from 0x3333 to 0xCCCC for the fine gain.
    const double spread = at_high - ReadOutputAt(points.low, kOutputSettle);
    LogGainStep("spread=", spread, ";   gainCode=", code);
    return spread;
  };
  LogValue("targetSpread = ", points.span());
  // A coarse search centres the fine gain, whose old code would otherwise shift the result; a fine
  // search centres nothing.
  const FoundCode found = TrimOutput(trim, {.fine_gain = !fine}, [&] {
    if (fine) {
      LogLine("Finding start code...");
    } else {
      ReadOutputAt(points.low);
    }
    const std::uint8_t start = BisectToWindow(rule.tolerance, points.span(), measure);
    if (fine) LogLine();
    LogInitialCode(trim, start);
    return StepTrim(rule, start, points.span(), measure);
  });
  if (fine) LogValue("Final gainCode = ", found.code);
  return Reason(found.code, kBipolarGainEnds);
}

std::int32_t dqCalJovarkKo::CalBipDACCoarseOffset() {
  const TabIt scope = EnterSearch("dqCalJovarkKo::CalBipDACCoarseOffset");
  return SearchOffset(kCoarseOffset, kAllButCoarseGain, 40, "Final offsetCode = ");
}

std::int32_t dqCalJovarkKo::CalBipDACFineOffset() {
  const TabIt scope = EnterSearch("dqCalJovarkKo::CalBipDACFineOffset");
  return SearchOffset(kFineOffset, {}, 0.5, "Final offsetCode =");
}

// One tolerance serves both as the bisection's window and as the limit for the steps: 40 counts
// for the coarse trim, 0.5 for the fine one.
std::int32_t dqCalJovarkKo::SearchOffset(TrimKind trim, TrimSet centred, double tolerance,
                                         const char* final_label) {
  const TrimMeasure measure = OffsetMeasure(trim, kOutputSettle);
  const FoundCode found = TrimOutput(trim, centred, [&] {
    const std::uint8_t start = BisectToWindow(tolerance, kMidScale, measure);
    LogInitialCode(trim, start);
    return StepTrim({tolerance}, start, kMidScale, measure);
  });
  LogValue(final_label, found.code);
  return Reason(found.code, kBipolarOffsetEnds);
}
