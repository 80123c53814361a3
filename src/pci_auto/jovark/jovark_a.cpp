/*
 * Runs the calibration of the JovarkA's inputs and outputs, and keeps the codes of its two input
 * pots in adcCoeff. DoADCal and DoDACCal select a range and polarity, then hand an ordered list of
 * searches to InTurn or InPasses. The searches pass their results on through adcCoeff, dacCoeff,
 * lowCalSource and the selected range, so their order matters: bipolar before unipolar, coarse
 * before fine. DoDACCal reads the input codes back first, because the gain of an output is
 * measured through the trimmed input.
 */
#include "pci_auto/jovark/jovark_a.h"

#include <algorithm>

#include "pci_auto/engine/all_or_nothing.h"
#include "pci_auto/paced/trim_log.h"

namespace {

constexpr int kBipolarAttempts = 3;

void LogPolarity(const char* heading) { lout(kLogStep) << endl << mark << heading << mark << endl; }

void MarkMemoryLog() { lout(kLogMemory) << mark << endl; }

}  // namespace

using Self = dqCalJovarkA;

dqCalJovarkA::dqCalJovarkA(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay)
    : JovarkBoardCal(pci_board, addresses, shared_delay, /*adc_address=*/79,
                     /*adc_count=*/2 * kInputRanges, /*adc_stride=*/2),
      adcTrimPots(MakeTrimChip<dqPCIAD8402PLX>(kInputChipSelect, kSourceEnable)) {
  // What is stored is read only for the trace.
  ReadADCCoefficients();
  // Replaces the words just read. The gain code is the high byte of a word and the offset code the
  // low byte.
  std::ranges::fill(adcCoeff, MakeWord(kMidCode, kMidCode));
  ReadDACCoefficients();
  std::ranges::fill(dacCoeff, kMidCodes);
  ResetConverters();
  devHelper->Outw(daq::kControl0, 0);
  ReadReferenceVoltages();
}

std::int32_t dqCalJovarkA::DoADCal(unsigned range) {
  if (range >= kInputRanges) return ADFailure(kDidNotConverge, range);
  return RunStep(range, [this, range] {
    // The unipolar offset search starts from the codes in the bipolar word of the same range, so
    // the bipolar searches have to come first.
    return InTurn({&Self::CalibrateBipolar, &Self::CalibrateUnipolar}, range);
  });
}

std::int32_t dqCalJovarkA::CalibrateBipolar(unsigned range) {
  LogPolarity("BIPOLAR...");
  lowCalSource = kGroundSource;
  SelectInputRange(range, /*unipolar_range=*/false);
  // On attempt 0 the searches use a mid-scale gain and an estimate; later attempts go on from the
  // codes kept before.
  return InPasses(kBipolarAttempts, {&Self::CalBipolarADOffset, &Self::CalBipolarADGain});
}

std::int32_t dqCalJovarkA::CalibrateUnipolar(unsigned range) {
  LogPolarity("UNIPOLAR...");
  lowCalSource = kLowReferenceSource;  // Ground would clip.
  SelectInputRange(range, /*unipolar_range=*/true);
  // The first search also measures offsetSensitivity, by which the second scales its corrections.
  // The third starts from the offset that the second kept.
  return InTurn({&Self::CalUnipolarADOffset, &Self::CalUnipolarADGain, &Self::CalUniADCfineOffset});
}

std::int32_t dqCalJovarkA::DoDACCal(unsigned channel, unsigned range) {
  if (channel >= kOutputs || range >= kOutputRanges) {
    return DACFailure(kDidNotConverge, channel, range);
  }
  LogOutputHeading(channel);
  ReadADCCoefficients();
  SelectOutput(channel, range, DACRangeToADRange(range));
  return RunStep(OutputPlace(channel, range), [this, range] {
    const bool bipolar = !IsUnipolarOutput(range);
    // Each search centres the trims that are still to be found and relies on the codes already
    // recorded for the others, so a changed order would tune against mid-scale codes.
    return InTurn({&Self::CalDACCourseGain,
                   bipolar ? &Self::CalBipolarDACCourseOffset : &Self::CalUnipolarDACCourseOffset,
                   &Self::CalDACFineGain,
                   bipolar ? &Self::CalBipolarDACFineOffset : &Self::CalUnipolarDACFineOffset});
  });
}

double dqCalJovarkA::ReadADC(unsigned /*samples*/) {
  return Acquire({.samples = sampleCount,
                  .rate = 100'000,
                  .hardware_config = 0x8400,
                  .memory_size = kMemorySize});
}

void dqCalJovarkA::WriteADControl() {
  devHelper->Outw(daq::kADControl, ADControlWord(unipolar, ADRange()));
}

void dqCalJovarkA::LoadADCTrims(unsigned range) {
  if (range >= kInputRanges) return;
  // PotCode looks its word up by the selected range, so the range is set before the codes are
  // fetched.
  SetADRange(range);
  adcTrimPots->dataPattern = kPotDataPattern;
  adcTrimPots->Write(kOffsetPot, PotCode(kOffsetPot));
  adcTrimPots->Write(kGainPot, PotCode(kGainPot));
}

std::uint8_t dqCalJovarkA::PotCode(Pot pot) const {
  // The bipolar words come first, then the unipolar ones: unipolar range 2 is word 2 + 4 = 6.
  const std::uint16_t word = adcCoeff[ADRange() + kInputRanges * unipolar];
  return pot == kGainPot ? HighByte(word) : LowByte(word);
}

// Changes one half of the word and reads the other half back. The pot itself is not written.
void dqCalJovarkA::KeepPotCode(Pot pot, std::uint8_t code) {
  adcCoeff[ADRange() + kInputRanges * unipolar] =
      pot == kGainPot ? MakeWord(code, PotCode(kOffsetPot)) : MakeWord(PotCode(kGainPot), code);
}

// Leaves lowCalSource selected. With 13110 counts at 2 V and 6560 at 1 V, the slope is 6550, the
// intercept 10 and the result -9.5.
double dqCalJovarkA::GetDelta() {
  const TabIt scope("dqCalJovarkA::GetDelta");
  struct Point {
    double counts;
    double volts;
  };
  const auto measure = [this](std::uint32_t source, const char* label) {
    SelectSource(source, kRegisterWait);
    const double counts = ReadADC(sampleCount);
    const float volts = Reference(source);
    LogValue(label, volts);
    return Point{counts, volts};
  };
  const Point high = measure(calCode, "VRefHigh=");
  const Point low = measure(lowCalSource, "VRefLow=");
  const double slope = Finite((high.counts - low.counts) / (high.volts - low.volts));
  lout(kLogStep) << "Slope=" << slope << " counts/volt" << endl;
  const double intercept = high.counts - high.volts * slope;
  lout(kLogStep) << "Intercept=" << intercept << " codes" << endl << endl;
  return 0.5 - intercept;
}

std::uint8_t dqCalJovarkA::EstimateGainCode(const TrimMeasure& slope, double target) {
  const TrimPoint low = {0x60, slope(0x60)};
  const TrimPoint high = {0xA0, slope(0xA0)};
  Finite(high.reading - low.reading);
  // A negative step count wraps here, and the low byte of the sum still comes out right. Slopes of
  // 0.99 and 1.01 around a target of 1 give -32 steps, and 0xA0 - 32 is 0x80.
  const std::uint32_t steps = Whole(StepsToTarget(high, low, target));
  return LimitStart(LowByte(high.code + steps));
}

bool dqCalJovarkA::ApplyDACUpdate() {
  return AllOrNothing(dacCoeff, [this] { return dqDACUpdater(this).UpdateTwoPerChannel(); });
}

int dqCalJovarkA::StoreADCCoefficients() {
  MarkMemoryLog();
  return JovarkBoardCal::StoreADCCoefficients();
}

int dqCalJovarkA::StoreDACCoefficients() {
  MarkMemoryLog();
  return JovarkBoardCal::StoreDACCoefficients();
}

void dqCalJovarkA::ReadADCCoefficients() {
  MarkMemoryLog();
  JovarkBoardCal::ReadADCCoefficients();
}

void dqCalJovarkA::ReadDACCoefficients() {
  MarkMemoryLog();
  JovarkBoardCal::ReadDACCoefficients();
}

int dqCalJovarkA::StoreReferenceVoltages(unsigned /*count*/, const float* values) {
  return WriteReferences(values, "Reference Voltages") ? 1 : 0;
}
