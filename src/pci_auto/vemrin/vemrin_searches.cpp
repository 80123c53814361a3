// The searches that dqCalVemrinXX holds for the VemrinA, C and D.

#include "pci_auto/paced/trim_log.h"
#include "pci_auto/vemrin/vemrin_cal.h"

using enum TrimKind;

// Holds what differs between the four input searches, so that TrimRange can run them all. The
// default labels and captions are those of the coarse gain search, and the other searches replace
// them where their log lines read differently.
struct dqCalVemrinXX::RangeSearch {
  const char* scope;
  TrimKind trim;
  std::uint32_t settle;
  BisectionRule rule;
  EndReasons ends;
  FineTrimLabels labels = {"   Fine   Offset=", "   Fine   Gain="};
  const char* target_label = "adTarget = ";
  const char* final_label = "Final gainCode = ";
};

// The sense must match the trim: an offset code raises the reading as it grows, while a gain code
// lowers it. With the wrong sense the bisection would move away from the target.
std::int32_t dqCalVemrinXX::CalBipADCoarseOffset() {
  return TrimRange({.scope = "dqCalVemrinC::CalBipADCoarseOffset",
                    .trim = kCoarseOffset,
                    .settle = 10 * kMs,
                    .rule = {.sense = Sense::kRaises, .window = 2},
                    .ends = kBipolarOffsetEnds,
                    .target_label = "adTarget=",
                    .final_label = "Final offsetCode ="});
}

// Settles five times as long as the coarse search and uses a window a quarter as wide. The end
// reasons are spelled out here because this search has a margin of 1 of its own.
std::int32_t dqCalVemrinXX::CalBipADFineOffset() {
  return TrimRange({.scope = "dqCalVemrinC::CalBipADFineOffset",
                    .trim = kFineOffset,
                    .settle = 50 * kMs,
                    .rule = {.sense = Sense::kRaises, .window = 0.5},
                    .ends = {kMaxBipolarOffset, kMinBipolarOffset, /*margin=*/1},
                    .labels = kPlainLabels,
                    .final_label = "Final offsetCode = "});
}

std::int32_t dqCalVemrinXX::CalBipADCoarseGain() {
  return TrimRange({.scope = "dqCalVemrinC::CalBipADCoarseGain",
                    .trim = kCoarseGain,
                    .settle = 10 * kMs,
                    .rule = {.sense = Sense::kLowers, .window = 2},
                    .ends = kBipolarGainEnds});
}

std::int32_t dqCalVemrinXX::CalBipADFineGain() {
  return TrimRange({.scope = "dqCalVemrinC::CalBipADFineGain",
                    .trim = kFineGain,
                    .settle = 50 * kMs,
                    .rule = {.sense = Sense::kLowers, .window = 0.5},
                    .ends = kBipolarGainEnds,
                    .labels = kTabbedLabels});
}

// Runs one input search from the choice of source to the stored result. The trims are preset from
// the table entry of the current range, the code is bisected against the target, and the code
// found goes back into that same entry. The return value is what Reason makes of the code and
// search.ends.
std::int32_t dqCalVemrinXX::TrimRange(const RangeSearch& search) {
  const TabIt scope = EnterSearch(search.scope);
  const bool offset = !IsGain(search.trim);
  // Ranges count from 1 and table entries from 0, so range 3 uses entry 2. A range of 0 would wrap
  // this unsigned value to a huge index.
  const unsigned group = ADRange() - 1;
  if (offset) WriteRegisters({{daq::kCalibration, kSourceEnable}}, kSourceWait);
  // An offset is searched on offsetCalSource against a reference of 0, a gain on calCode against
  // the reference of the range.
  HoldSource(*adcTrims, offset ? offsetCalSource : calCode, kTrimDataPattern);
  PresetInput(*adcTrims, kInputChannels, ADCEntry(group), search.trim);
  LogLine("Setting...");
  if (search.trim == kFineOffset) {
    lout(kLogStep) << "   Range Offset =" << dec << 2 * group << hex << endl;
  }
  LogCodes(ADCEntry(group), search.labels);

  const float reference = offset ? 0 : Reference(ADRange());
  const double target = ADTarget(reference);
  if (!offset) LogValue("vRef = ", reference);
  LogValue(search.target_label, target);

  LogInitialCode(search.trim, kMidCode);
  const char* const name = CodeName(search.trim);
  // The wait has to stand between the write and the reading, or the reading could still show the
  // previous code.
  const FoundCode found = BisectTrim(search.rule, target, [&](std::uint8_t code) {
    adcTrims->Write(kInputChannels[search.trim], code);
    delay->Delay(search.settle);
    const double reading = ReadADC(sampleCount);
    lout(kLogStep) << name << "=" << code << endl;
    if (search.trim != kFineOffset) LogLine();
    return reading;
  });
  LogValue(search.final_label, found.code);
  LogIfOutOfRange({name, name}, found, target);

  // An offset search has held a different source, so calCode is put back into the calibration
  // register. A gain search has used calCode from the start.
  if (offset) {
    WriteRegisters({{daq::kCalibration, calCode << daq::kSourceShift | kSourceEnable}},
                   kSourceWait);
  }
  SetADCEntry(group, search.trim, found.code);
  return Reason(found.code, search.ends);
}

// Sets the output to its zero code and bisects the offset trim until the input reads mid scale,
// with the gain trim resting at mid code. The result goes into OutputCodes, where CalDACCoarseGain
// picks it up, so the offset has to be found before the gain.
std::int32_t dqCalVemrinXX::CalBipolarDACCoarseOffset() {
  const TabIt scope = EnterSearch("dqCalVemrinXX::CalBipolarDACCoarseOffset");
  const std::uint8_t step = ADRange();
  UseBipolarInput(step);
  PresetOutput(kMidCode);
  WriteDAC(DACZeroCode());

  LogInitialCode(kCoarseOffset, kMidCode);
  const FoundCode found = BisectTrim({Sense::kRaises}, ADMidScale(), [this](std::uint8_t code) {
    WriteOutputTrim(kCoarseOffset, code);
    const double reading = ReadADC(sampleCount);
    LogOffsetStep(code);
    return reading;
  });
  LogValue("Final offsetCode = ", found.code);
  OutputCodes(dacChannel).coarse_offset = found.code;
  // The range saved at the start is set again before the control register is written.
  SetADRange(step);
  WriteADControl();
  LogIfOutputFailed("CalBipolarDACCoarseOffset", kCoarseOffset, found);
  return Reason(found.code, Swapped(kUnipolarOffsetEnds));
}

std::int32_t dqCalVemrinXX::CalDACCoarseGain() {
  const TabIt scope = EnterSearch("dqCalVemrinXX::CalDACCoarseGain");
  // An eighth of the range from either end.
  const std::uint16_t low = dacBits == 12 ? 0x200 : 0x2000;
  const std::uint16_t high = dacBits == 12 ? 0xE00 : 0xE000;
  // The span is in input codes. With a 12-bit output and a 16-bit input, the 0xC00 output codes
  // between low and high correspond to 16 times as many input codes, which is 0xC000. A target
  // slope of 1.0 is then met by a spread of 49152 counts, and 2.0 by 24576.
  const double span = dacBits == 12 && adcBits == 16 ? 0xC000 : high - low;
  const double target = dacRangeBits == kBipolarOutput ? 1.0 : 2.0;
  LoadADCTrims(ADRange());
  PresetOutput(OutputCodes(dacChannel).coarse_offset);

  LogInitialCode(kCoarseGain, kMidCode);
  LogValue("targetSlope = ", target);
  LogLine();
  // The slope is codes for each count, so here a higher code widens the spread.
  const BisectionRule rule = {.sense = Sense::kLowers, .tie_moves_upper = true};
  const FoundCode found = BisectTrim(rule, target, [&](std::uint8_t code) {
    const double slope = span / MeasureSpread(code, low, high);
    LogGainStep("gainSlope=", slope, "   gainCode=", code);
    return slope;
  });
  LogValue("Final gainCode = ", found.code);
  OutputCodes(dacChannel).coarse_gain = found.code;
  LogIfOutputFailed("CalDACCoarseGain", kCoarseGain, found);
  return Reason(found.code, kBipolarGainEnds);
}

// Each output has two neighbouring trim channels, offset first and then gain: output 3 uses 6 and
// 7.
void dqCalVemrinXX::WriteOutputTrim(TrimKind trim, std::uint8_t code) {
  DACTrimDevice8800()->Write(2 * dacChannel + (IsGain(trim) ? 1 : 0), code);
}

void dqCalVemrinXX::PresetOutput(std::uint8_t offset_code) {
  HoldSource(*dacTrims, calCode, kTrimDataPattern);
  WriteOutputTrim(kCoarseGain, kMidCode);
  WriteOutputTrim(kCoarseOffset, offset_code);
}

// Sets the gain trim before either reading, so both belong to the same code. The difference is
// positive when the output rises with its code.
double dqCalVemrinXX::MeasureSpread(std::uint8_t gain_code, std::uint16_t low, std::uint16_t high) {
  WriteOutputTrim(kCoarseGain, gain_code);
  const double at_high = ReadOutputAt(high);
  return at_high - ReadOutputAt(low);
}
