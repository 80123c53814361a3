/*
 * Calibrates the input ranges one at a time, and the outputs by measuring them back through the
 * input. The constructor fills calSteps; DoADCal selects one of its rows and lists four searches
 * for it, offset before gain. DoDACCal borrows the +/-10 V input row, so it changes the selected
 * input step as well. The model classes then set their converter widths, and the last one replaces
 * the gain search of the outputs.
 */
#include "pci_auto/vemrin/range_trimmed.h"

#include "pci_auto/paced/trim_log.h"

namespace {

constexpr std::uint8_t kTenVoltStep = 1;
constexpr std::uint32_t kFirstOutputSource = 14;

}  // namespace

RangeTrimmedVemrin::RangeTrimmedVemrin(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                                       DQDelay* shared_delay)
    : dqCalVemrinXX(pci_board, addresses, shared_delay) {
  // The base allows steps up to 8. The table built next has rows 0 to 4, so DoADCal has to refuse
  // 5 and above.
  lastRange = 4;
  BuildCalSteps();
  CreateADCTrimDevice();
  CreateDACTrimDevice();
  ReadReferenceVoltages();
  devHelper->Outw(daq::kControl1, daq::kIdle);
}

void RangeTrimmedVemrin::BuildCalSteps() {
  // The first number is not the row's position: row 3 holds 5 and row 4 holds 8. SetADRange takes
  // the position, but FullScaleVolts looks up the first number, so 8 leads to range code 8 and
  // 0.05 V.
  calSteps = {
      {0, 1, 0x000, 0},  // Has no codes, and is not run.
      {1, 1, 0x000, 9}, {2, 0, 0x100, 10}, {5, 6, 0x400, 11}, {8, 8, 0x700, 12},
  };
}

std::int32_t RangeTrimmedVemrin::DoADCal(unsigned step) {
  if (step < firstRange || step > lastRange) return ADFailure(kDidNotConverge, step);
  unipolar = 0;
  SetADRange(step);
  calCode = LowByte(stepCalSource);
  // Sends stepConfig and the unipolar flag, so both must be set by now.
  WriteADControl();
  return RunStep(ADRange(), [this] {
    using Self = RangeTrimmedVemrin;
    return InTurn({&Self::CalBipADCoarseOffset, &Self::CalBipADFineOffset,
                   &Self::CalBipADCoarseGain, &Self::CalBipADFineGain});
  });
}

std::int32_t RangeTrimmedVemrin::DoDACCal(unsigned channel, unsigned range) {
  if (channel >= kOutputs) return DACFailure(kDidNotConverge, channel, range);
  LogOutputHeading(channel);
  ReadADCCoefficients();
  unipolar = 0;
  if (range != kBipolarOutput) return kCalOk;

  dacChannel = channel;
  SetADRange(kTenVoltStep);
  calCode = kFirstOutputSource + channel;
  // WriteDACControl and OutputCodes both go by this value, so it is set before the control word is
  // written and the searches run.
  dacRangeBits = kBipolarOutput;
  WriteADControl();
  WriteDACControl();
  return RunStep(OutputPlace(channel, range), [this] {
    using Self = RangeTrimmedVemrin;
    return InTurn({&Self::CalBipolarDACCoarseOffset, &Self::CalDACCoarseGain});
  });
}

dqCalVemrinA::dqCalVemrinA(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay)
    : RangeTrimmedVemrin(pci_board, addresses, shared_delay) {
  adcBits = 12;
  ResetPacer();
}

dqCalVemrinC::dqCalVemrinC(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay)
    : RangeTrimmedVemrin(pci_board, addresses, shared_delay) {
  devHelper->Outw(daq::kHardwareConfig, adConfigBase | 0x2000);
  ResetPacer();
}

dqCalVemrinD::dqCalVemrinD(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay)
    : dqCalVemrinC(pci_board, addresses, shared_delay) {
  dacBits = 16;
}

// Input and output are both 16 bits wide over +/-10 V, so one output code should move the reading
// by one count. The target is therefore the plain code difference, 0xFF00 - 0x2000 = 57088.
std::int32_t dqCalVemrinD::CalDACCoarseGain() {
  constexpr std::uint16_t kLow = 0x2000;
  constexpr std::uint16_t kHigh = 0xFF00;
  constexpr float calPtSpread = kHigh - kLow;
  const TabIt scope = EnterSearch("dqCalVemrinD::CalDACCoarseGain");
  LoadADCTrims(ADRange());
  // Uses the offset code held for this output, which is why DoDACCal lists the offset search
  // before this one.
  PresetOutput(OutputCodes(dacChannel).coarse_offset);
  LogInitialCode(TrimKind::kCoarseGain, kMidCode);
  LogValue("calPtSpread = ", calPtSpread);

  const auto measure = [this](int code, const char* label, const char* code_label) {
    const double spread = MeasureSpread(LowByte(code), kLow, kHigh);
    lout(kLogStep) << label << spread << code_label << code << endl;
    return spread;
  };
  const TrimBracket bracket =
      BisectTrim({.sense = Sense::kLowers, .tie_moves_upper = true}, calPtSpread,
                 [&](std::uint8_t code) { return measure(code, "spread=", "   gainCode="); });
  const std::uint8_t code = NearerBound(bracket, calPtSpread, [&](int bound, bool upper) {
    return upper ? measure(bound, "maxVal = ", "   maxCode=")
                 : measure(bound, "minVal = ", "   minCode=");
  });
  // The last bound measured need not be the one chosen, so the chosen code is written once more.
  WriteOutputTrim(TrimKind::kCoarseGain, code);
  LogValue("Final gainCode = ", code);
  // Kept before it is judged, so a failed search leaves its code here too.
  OutputCodes(dacChannel).coarse_gain = code;

  const std::int32_t reason = Reason(code, {kMaxBipolarGain, kMinBipolarGain, /*margin=*/1});
  if (reason != kCalOk) {
    lout(kLogFailure) << "CalDACCoarseGain FAILED!!!" << endl << "   gainCode: " << code << endl;
  }
  return reason;
}
