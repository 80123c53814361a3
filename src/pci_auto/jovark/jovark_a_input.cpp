// The JovarkA's searches of its input pots.

#include <algorithm>
#include <cmath>

#include "pci_auto/jovark/jovark_a.h"
#include "pci_auto/paced/trim_log.h"

namespace {

constexpr double kVoltsPerCount = 20.0 / 65536;  // On the +/-10 V range.
// The reciprocal of kVoltsPerCount. The searches divide their slopes by the gain, and by 2 more
// when unipolar, so that this one target serves every range.
constexpr double kTargetSlope = 3276.8;          // Counts for each volt, on that range.
constexpr double kUnipolarSlopeWindow = 0.05;
constexpr std::int32_t kDidNotSettle = 1;

void LogIfFailed(const char* target_label, double target, const char* measured_label,
                 const FoundCode& found) {
  if (!found.at_end()) return;
  lout(kLogFailure) << mark << target_label << target << measured_label << found.code
                    << ")=" << found.last << mark << endl;
}

}  // namespace

// Halves with each range: 10, 5, 2.5 and 1.25 V.
double dqCalJovarkA::FullScale(unsigned range) {
  return kMidScale * kVoltsPerCount / (1U << range);
}

// A line needs two points that the converter reads unclipped: ground, or the low reference, at the
// bottom, and above it, within the full scale, the reference of the range. The low reference is
// the bottom of every unipolar range, so it lies above 0 V, where the converter clips, and within
// the narrowest of them. Each is held against the other as the step last took it, once it has.
bool dqCalJovarkA::IsPlausibleReference(unsigned index, float volts) const {
  if (index == kGroundSource) return true;
  if (index == kLowReferenceSource) {
    const float upper = TakenReference(calCode);
    // The bound is the 1.25 V of the narrowest range. The negated comparison lets a NaN in `upper`
    // pass, which volts < upper would refuse, while NaN volts already fail the first test.
    return volts > 0 && volts < FullScale(kInputRanges - 1) && !(volts >= upper);
  }
  // What is left are the references 1 to 4, each numbered one above its range, hence index - 1
  // below: reference 2 is held against the 5 V of range 1.
  if (index > kInputRanges) return false;
  const float lower = TakenReference(kLowReferenceSource);
  return volts > 0 && volts < FullScale(index - 1) && !(volts <= lower);
}

// Leaves the pot at `code`. The source has to be set up beforehand, by SetPotsFor or SelectSource.
double dqCalJovarkA::ReadWithPot(Pot pot, std::uint8_t code, std::uint32_t settle) {
  adcTrimPots->Write(pot, code);
  delay->Delay(settle);
  return ReadADC(sampleCount);
}

// Changes the source through SetPotsFor alone and writes the same code for both readings.
// Afterwards the low source is still held and the gain pot is still at `code`, which callers must
// allow for.
double dqCalJovarkA::MeasureRise(std::uint8_t code, std::uint32_t low_source,
                                 std::uint32_t high_settle, std::uint32_t low_settle) {
  SetPotsFor(calCode);
  const double high = ReadWithPot(kGainPot, code, high_settle);
  SetPotsFor(low_source);
  return high - ReadWithPot(kGainPot, code, low_settle);
}

FoundCode dqCalJovarkA::RefinePot(Pot pot, const SteppingRule& rule, std::uint8_t start,
                                  double target, const TrimMeasure& measure) {
  TrimWalk walk = StepTrim(rule, start, target, measure);
  // A walk that hovers between two codes ends at the revisit limit, perhaps on the worse one. With
  // a target of 100, a last reading of 100.4 loses to the 99.8 before it, and the pot has to be
  // written again because the walk left it at the last code.
  if (walk.revisits.count() == kRevisitLimit &&
      std::abs(walk.last - target) > std::abs(walk.before_last - target)) {
    walk.code = static_cast<std::uint8_t>(walk.revisits.previous());
    adcTrimPots->Write(pot, walk.code);
  }
  // The code is kept even when the search failed; the callers judge it afterwards through Reason.
  KeepPotCode(pot, walk.code);
  return walk;
}

std::int32_t dqCalJovarkA::CalBipolarADOffset(int attempt) {
  const TabIt scope = EnterSearch("dqCalJovarkA::CalBipolarADOffset");
  WriteRegisters({{daq::kADControl, ADControlWord(false, ADRange())}}, kSourceWait);
  const float low_volts = Reference(lowCalSource);
  // 0 V belongs at mid-scale, 32768. A low source of 0.01 V at a gain of 4 would add 131.07
  // counts, which makes the target 32899.
  const double target = NearestCount(kMidScale + Gain() * low_volts / kVoltsPerCount);
  LogValue("LovRef=", low_volts);
  LogValue("adTarget=", target);
  LogValue("gain=", Gain());
  LogLine();

  SelectSource(lowCalSource);
  SetPotsFor(lowCalSource);
  adcTrimPots->Write(kOffsetPot, PotCode(kOffsetPot));
  // The first attempt ignores any gain kept from an earlier run. Later ones measure the offset at
  // the gain that the last attempt found.
  adcTrimPots->Write(kGainPot, attempt == 0 ? kMidCode : PotCode(kGainPot));
  LogLine("Finding startCode...");
  // Bisection only finds a starting code, with a longer wait for the large jumps. The walk below
  // then closes in to 0.05 of a count.
  const TrimBracket bracket = BisectTrim({Sense::kRaises}, target, [this](std::uint8_t code) {
    return ReadWithPot(kOffsetPot, code, kMs);
  });
  const std::uint8_t start = LimitStart(bracket.code);
  LogLine();
  LogValue("Initial DACcode=", start);

  const SteppingRule rule = {.tolerance = 0.05, .sense = Sense::kRaises};
  const FoundCode found = RefinePot(kOffsetPot, rule, start, target, [this](std::uint8_t code) {
    lout(kLogStep) << "DACcode = " << code << "   ";
    const double reading = ReadWithPot(kOffsetPot, code, kRegisterWait);
    LogLine();
    return reading;
  });
  LogValue("Final DACcode=", found.code);
  LogIfFailed("FAILURE: adTarget=", target, " vs adCount(code=", found);
  return Reason(found.code, kBipolarOffsetEnds);
}

std::int32_t dqCalJovarkA::CalBipolarADGain(int attempt) {
  const TabIt scope = EnterSearch("dqCalJovarkA::CalBipolarADGain");
  const float high_volts = Reference(calCode);
  const float low_volts = Reference(lowCalSource);
  LogValue("vRef=", high_volts);
  LogValue("LovRef=", low_volts);
  LogValue("gain=", Gain());
  LogValue("targetSlope=", kTargetSlope);
  LogLine();

  SetPotsFor(calCode);
  adcTrimPots->Write(kOffsetPot, PotCode(kOffsetPot));
  // The reading is dropped; the call is there to set the gain pot and run the converter once on
  // the high reference.
  ReadWithPot(kGainPot, PotCode(kGainPot), 0);
  // Dividing by the gain brings the slope back to the +/-10 V range. At a gain of 2, a 4 V
  // reference over ground should rise by 26214.4 counts, and 26214.4 / (4 * 2) is 3276.8.
  const auto slope_from = [&](std::uint32_t source, double volts, std::uint8_t code) {
    return MeasureRise(code, source, kRegisterWait, kRegisterWait) /
           ((high_volts - volts) * Gain());
  };
  std::uint8_t start = PotCode(kGainPot);
  if (attempt == 0) {
    LogLine("Determining gain sensitivity...");
    start = EstimateGainCode([&](std::uint8_t code) { return slope_from(kGroundSource, 0, code); },
                             kTargetSlope);
    LogLine();
  }
  LogValue("Initial gainCode=", start);

  const FoundCode found =
      RefinePot(kGainPot, {.tolerance = 0.02}, start, kTargetSlope, [&](std::uint8_t code) {
        const double slope = slope_from(lowCalSource, low_volts, code);
        LogGainStep("gainSlope=", slope, ";   gainCode=", code);
        return slope;
      });
  LogValue("Final gainCode=", found.code);
  LogIfFailed("FAILURE: targetSlope=", kTargetSlope, " vs gainSlope(code=", found);
  return Reason(found.code, kBipolarGainEnds);
}

// Measures on the bipolar range, where ground lies near mid-scale, since a unipolar range would
// clip it. The converter stays bipolar and the offset pot at its bottom code, so the caller must
// set both again.
void dqCalJovarkA::MeasureOffsetSensitivity(std::uint8_t gain_code) {
  WriteRegisters({{daq::kADControl, ADControlWord(false, ADRange())}}, kSourceWait);
  SelectSource(kGroundSource);
  LogLine("Determining offset adjust sensitivity...");
  SetPotsFor(kGroundSource);
  adcTrimPots->Write(kGainPot, gain_code);
  const double at_top = ReadWithPot(kOffsetPot, kTopCode, kMs);
  // If the pot moves the reading by 128 counts from end to end, the result is 2 codes for each
  // count.
  offsetSensitivity = Finite(256 / (at_top - ReadWithPot(kOffsetPot, kBottomCode, kMs)));
  lout(kLogStep) << "Offset Sensitivity=" << offsetSensitivity << " codes/count" << endl << endl;
}

std::int32_t dqCalJovarkA::CalUnipolarADOffset() {
  const TabIt scope = EnterSearch("dqCalJovarkA::CalUnipolarADOffset");
  // The index leaves out the unipolar part on purpose: this is the bipolar word of the range,
  // which must have been calibrated already.
  const std::uint16_t bipolar = adcCoeff[ADRange()];
  MeasureOffsetSensitivity(HighByte(bipolar));
  adcTrimPots->Write(kGainPot, HighByte(bipolar));

  // Turns the shift that GetDelta asks for into codes. A delta of -9.5 counts at 2 codes for each
  // count gives -19, so 0x80 becomes 0x6D.
  const auto corrected = [this](std::uint8_t code) {
    adcTrimPots->Write(kOffsetPot, code);
    devHelper->Outw(daq::kADControl, ADControlWord(true, ADRange()));
    const std::uint32_t correction = Whole(GetDelta() * offsetSensitivity);
    return LowByte(code + correction);
  };
  std::uint8_t code = corrected(LowByte(bipolar));
  // An estimate close to either end is measured once more from the nearest code inside: 0xF8 is
  // tried again from 0xF0. The second result is taken as it comes.
  if (const auto inside = std::clamp<std::uint8_t>(code, 0x10, 0xF0); inside != code) {
    LogLine("repeating estimation...");
    code = corrected(inside);
  }
  KeepPotCode(kOffsetPot, code);
  SetPotsFor(kGroundSource);
  adcTrimPots->Write(kOffsetPot, code);
  LogValue("Final offsetCode=", code);
  return Reason(code, Swapped(kUnipolarOffsetEnds));
}

TrimBracket dqCalJovarkA::BisectUnipolarGain(double span) {
  LogValue("Initial gainCode=", kMidCode);
  const BisectionRule rule = {
      .sense = Sense::kLowers, .window = kUnipolarSlopeWindow, .window_includes_edge = true};
  std::uint32_t probes = 0;  // Each moves the pot less than the one before, and settles sooner.
  const TrimBracket bracket = BisectTrim(rule, kTargetSlope, [&](std::uint8_t code) {
    // The settling time is divided by the number of the probe: 10 ms, then 5 ms, then a third of
    // 10 ms.
    const double slope = MeasureRise(code, lowCalSource, 10 * kMs / ++probes, kMs) / span;
    lout(kLogStep) << "gainCode=" << code << ";   gainSlope=" << slope << endl << endl;
    return slope;
  });
  // Kept whether or not the window was met; the caller looks at met_window.
  KeepPotCode(kGainPot, bracket.code);
  LogValue("Final gainCode=", bracket.code);
  return bracket;
}

double dqCalJovarkA::SurveyUnipolarGain() {
  const float high_volts = Reference(calCode);
  const float low_volts = Reference(lowCalSource);
  // A unipolar range spreads the same counts over half the volts, hence the factor 2. References
  // of 4.5 and 0.5 V at a gain of 2 give 16, and the ideal rise of 52428.8 counts divided by 16 is
  // the target slope.
  const double span = (double{high_volts} - low_volts) * 2 * Gain();
  LogValue("targetSlope=", kTargetSlope);
  LogValue("vRefHi=", high_volts);
  LogValue("vRefLo=", low_volts);
  LogValue("gain=", Gain());
  LogLine();
  LogLine("Determining gain sensitivity...");
  const double low_slope = MeasureRise(0x60, lowCalSource, kMs, kMs) / span;
  const double high_slope = MeasureRise(0xA0, lowCalSource, kMs, kMs) / span;
  lout(kLogStep) << "gainSens=" << (high_slope - low_slope) / (0xA0 - 0x60) << " counts/V per code"
                 << endl
                 << endl;
  return span;
}

// Gain and offset affect each other, so each cycle bisects the gain and then corrects the offset.
// It needs offsetSensitivity from CalUnipolarADOffset. When the cycles run out, the word holds the
// last gain code but still the old offset.
std::int32_t dqCalJovarkA::CalUnipolarADGain() {
  constexpr int kCycles = 20;
  const TabIt scope = EnterSearch("dqCalJovarkA::CalUnipolarADGain");
  const double span = SurveyUnipolarGain();
  std::uint8_t offset = PotCode(kOffsetPot);
  bool gain_done = false;
  bool offset_done = false;
  for (int cycle = 1; cycle <= kCycles && !abandoned(); ++cycle) {
    // The flags stay set once met, so gain and offset may reach their windows in different cycles.
    gain_done |= BisectUnipolarGain(span).met_window;
    LogValue("Initial offsetCode=", offset);
    const double delta = GetDelta();
    const std::int32_t correction = Whole(delta * offsetSensitivity);
    lout(kLogStep) << "fDelta = " << delta << "V Delta[" << dec << cycle << "] = " << correction
                   << " counts " << hex << endl;
    offset = LowByte(offset + static_cast<std::uint32_t>(correction));
    LogValue("Next offsetCode=", offset);
    // Within half a count of the goal, the line crosses 0 V between 0 and 1 count.
    offset_done |= std::abs(delta) <= 0.5;
    if (gain_done && offset_done) {
      KeepPotCode(kOffsetPot, offset);
      return kCalOk;
    }
    SetPotsFor(kGroundSource);
    adcTrimPots->Write(kOffsetPot, offset);
    delay->Delay(kMs);
  }
  return kDidNotSettle;
}

std::int32_t dqCalJovarkA::CalUniADCfineOffset() {
  constexpr std::uint32_t kReach = 50;  // Codes to either side of the estimate.
  constexpr double kWindow = 0.4;
  const TabIt scope = EnterSearch("dqCalJovarkA::CalUniADCfineOffset");
  const float low_volts = Reference(lowCalSource);
  // A low reference of 0.5 V at a gain of 2 should read 0.5 * 2 * 2 / kVoltsPerCount = 6553.6
  // counts.
  const auto target = static_cast<float>(low_volts * 2 * Gain() / kVoltsPerCount);
  LogValue("vRefLo=", low_volts);
  LogValue("Target=", target);
  LogValue("gain=", static_cast<float>(Gain()));
  LogLine();

  std::uint32_t code = PotCode(kOffsetPot);
  // Taking the maximum first keeps the unsigned subtraction from wrapping: an estimate of 30 gives
  // 0.
  const std::uint32_t lowest = std::max(code, kReach) - kReach;
  const std::uint32_t highest = std::min<std::uint32_t>(code + kReach, kTopCode);
  SelectSource(lowCalSource);
  ReadADC(sampleCount);
  LogValue("VRefLow=", ReadReferenceVoltage(lowCalSource));
  LogValue("Initial OffsetCode=", code);

  bool settled = false;
  Revisits revisits;
  // Stepping below 0 wraps `code` to a huge value, which fails the test against `highest` and ends
  // the loop. The revisit limit ends a search that swings between neighbours.
  while (lowest <= code && code <= highest && revisits.count() < kRevisitLimit && !abandoned()) {
    // Selected again in each round, because the gain trim and the pot write below change the
    // source.
    SelectSource(lowCalSource);
    lout(kLogStep) << "OffsetCode = " << code << "   ";
    const double error = ReadADC(sampleCount) - target;
    revisits.Visit(code);
    settled = std::abs(error) <= kWindow;
    if (settled) break;
    TrimUnipolarADGain();
    code += error < 0 ? 1 : -1;
    LogLine();
    SetPotsFor(kGroundSource);
    adcTrimPots->Write(kOffsetPot, LowByte(code));
  }
  // Without success the word keeps the estimate as its offset, though TrimUnipolarADGain may have
  // changed its gain half.
  if (settled) KeepPotCode(kOffsetPot, LowByte(code));
  LogValue("Final OffsetCode=", code);
  return settled ? kCalOk : kDidNotSettle;
}

// Walks on from the kept gain code without waiting for the pot to settle, and keeps the code it
// ends on even if the tolerance was not met.
void dqCalJovarkA::TrimUnipolarADGain() {
  const double low_volts = Reference(lowCalSource);
  const double span = (Reference(calCode) - low_volts) * 2 * Gain();
  const FoundCode found =
      StepTrim({.tolerance = kUnipolarSlopeWindow}, PotCode(kGainPot), kTargetSlope,
               [&](std::uint8_t code) { return MeasureRise(code, lowCalSource, 0, 0) / span; });
  KeepPotCode(kGainPot, found.code);
}
