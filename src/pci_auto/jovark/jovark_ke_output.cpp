// The JovarkKe's searches of its output trims. Most of them step from the stored code, so they are
// short once a board has been calibrated.

#include "pci_auto/jovark/jovark_ke.h"
#include "pci_auto/paced/trim_log.h"

using enum TrimKind;

namespace {

// The fine offsets count their steps, not their revisits.
constexpr SteppingRule FineOffsetRule(double tolerance) {
  // With the revisit limit off, the step limit is what bounds a search that does not come within
  // the tolerance.
  return {.tolerance = tolerance, .revisit_limit = SteppingRule::kNever, .step_limit = 254};
}

}  // namespace

std::int32_t dqCalJovarkKe::CalDACCoarseGain() {
  const TabIt scope = EnterSearch("dqCalJovarkKe::CalDACCoarseGain");
  return StepOutputGain(kCoarseGain, 5);
}

std::int32_t dqCalJovarkKe::CalDACFineGain() {
  const TabIt scope = EnterSearch("dqCalJovarkKe::CalDACFineGain");
  return StepOutputGain(kFineGain, 1);
}

// Steps the gain until two output codes read as far apart as they should. The difference is free
// of offset, so no offset has to be right yet. On the +/-10 V range both the target and the
// tolerance double, the coarse one from 5 to 10 counts.
std::int32_t dqCalJovarkKe::StepOutputGain(TrimKind trim, double tolerance) {
  // The +/-10 V output is measured only as far as the +/-5 V input reaches.
  constexpr OutputPoints kPoints[] = {
      kBipolarPoints, {0x4100, 0xBFEC}, kUnipolarPoints, kUnipolarPoints};
  // On the +/-10 V range 0x4100 and 0xBFEC lie 32492 codes apart, which makes 64984 counts, just
  // inside the converter's 65536.
  const OutputPoints points = kPoints[dacRangeBits];
  const double target = points.span() * CountsPerCode();
  LogValue("targetSpread = ", target);
  const FoundCode found = TrimOutput(trim, {}, [&] {
    if (trim == kCoarseGain) ReadOutputAt(points.low);
    const std::uint8_t start = LimitStart(OutputRecord()[trim]);
    LogInitialCode(trim, start);
    return StepTrim({tolerance * CountsPerCode()}, start, target, [&](std::uint8_t code) {
      WriteOutputTrim(trim, code);
      const double spread = MeasureSpread(points, kOutputSettle);
      LogGainStep("spread=", spread, ";   gainCode=", code);
      return spread;
    });
  });
  if (trim == kFineGain) LogValue("Final gainCode = ", found.code);
  return Reason(found.code, kBipolarGainEnds);
}

// Keeps the coarse gain that was just found and centres the other trims, so the fine ones are left
// with room both ways.
std::int32_t dqCalJovarkKe::CalBipDACCoarseOffset() {
  const TabIt scope = EnterSearch("dqCalJovarkKe::CalBipDACCoarseOffset");
  return StepBipolarOffset(kCoarseOffset, kAllButCoarseGain, {.tolerance = 40},
                           "Final offsetCode = ");
}

std::int32_t dqCalJovarkKe::CalBipDACFineOffset() {
  const TabIt scope = EnterSearch("dqCalJovarkKe::CalBipDACFineOffset");
  return StepBipolarOffset(kFineOffset, {}, FineOffsetRule(4), "Final offsetCode =");
}

std::int32_t dqCalJovarkKe::StepBipolarOffset(TrimKind trim, TrimSet centred, SteppingRule rule,
                                              const char* final_label) {
  // `rule` is a copy, so the caller's is untouched. On the +/-10 V range 40 becomes 80 counts,
  // still the same 40 output codes. The target is not scaled, as zero stays at mid-scale whatever
  // the gain.
  rule.tolerance *= CountsPerCode();
  const FoundCode found = TrimOutput(trim, centred, [&] {
    const std::uint8_t start = LimitStart(OutputRecord()[trim]);
    LogInitialCode(trim, start);
    return StepTrim(rule, start, kMidScale, OffsetMeasure(trim, kOutputSettle));
  });
  LogValue(final_label, found.code);
  return Reason(found.code, Swapped(kBipolarOffsetEnds));
}

// Unlike the bipolar offset searches, this one starts from an estimate and not from the stored
// code.
std::int32_t dqCalJovarkKe::CalUniDACCoarseOffset() {
  const TabIt scope = EnterSearch("dqCalJovarkKe::CalUniDACCoarseOffset");
  const FoundCode found = TrimOutput(kCoarseOffset, kAllButCoarseGain, [this] {
    // Without an estimate the walk starts as low as it may.
    const std::int32_t estimate = WholePart(EstimateOffsetCode(0, 0x20)).value_or(kBottomCode);
    const std::uint8_t start = LimitStart(LowByte(estimate));
    LogInitialCode(kCoarseOffset, start);
    return StepTrim({.tolerance = 4}, start, kMidScale, OffsetMeasure(kCoarseOffset));
  });
  LogValue("Final offsetCode = ", found.code);
  return Reason(found.code, Swapped(kUnipolarOffsetEnds));
}

// Ignores the stored code: the trim is centred and stepped from the middle. The tolerance needs no
// CountsPerCode, because only the +/-10 V range has two counts to a code.
std::int32_t dqCalJovarkKe::CalUniDACFineOffset() {
  const FoundCode found = TrimOutput(kFineOffset, {.fine_offset = true}, [this] {
    return StepTrim(FineOffsetRule(0.5), kMidCode, kMidScale,
                    [this](std::uint8_t code) { return ReadWithTrim(kFineOffset, code); });
  });
  return Reason(found.code, Swapped(kUnipolarOffsetEnds));
}
