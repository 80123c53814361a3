/*
 * Calibrates boards whose input offset is trimmed both before and after the gain stage, and whose
 * steps are told apart by a kind held in calIndex. DoADCal sends the pre-gain offset step to a
 * loop that trims both offsets in turn; other steps go through TrimStep, and some of them end by
 * parking the input. Output codes are loaded for one range at a time, to a second trim chip or, in
 * the derived model, to free channels of the first.
 */
#include "pci_auto/vemrin/vemrin_f.h"

#include <cmath>

#include "pci_auto/paced/trim_log.h"

using enum Sense;
using enum TrimKind;

namespace {

constexpr std::uint16_t kOutputChipSelect = 0x400;
constexpr int kOffsetPasses = 5;
constexpr double kOffsetAgreement = 0.2;  // Counts, summed over both ranges.

}  // namespace

dqCalVemrinF::dqCalVemrinF(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay)
    : dqCalVemrinPrePostAdjust(pci_board, addresses, shared_delay) {
  adcBits = dacBits = 16;
  rate = 333'000;
  // While this constructor runs, a derived class's override is not yet reachable, so this builds
  // the table of this class.
  BuildCalSteps();
  TrimChannelMap();
  CreateTrims();
  dacTrims = MakeTrimChip<dqPCIDAC8804>(kSourceEnable | kOutputChipSelect, kSourceEnable);
  ReadReferenceVoltages();
}

std::int32_t dqCalVemrinF::DoADCal(unsigned step) {
  return RunInputStep(step, [this, step] {
    const std::uint8_t kind = ADRange();
    if (kind == kPreGainOffset) return TrimBothOffsets(step);
    const std::int32_t reason = TrimStep();
    if (reason == kCalOk && (kind == kGain || kind == kUnipolarOffset)) Park();
    return reason;
  });
}

// The coarse offset is set once, then the fine ones alternate for at most five passes. Readings
// 0.1 and 0.05 counts away from zero sum to 0.15 and end the loop early. After the fifth pass the
// result is kCalOk whatever the sum.
std::int32_t dqCalVemrinF::TrimBothOffsets(unsigned pre_gain_step) {
  if (const std::int32_t reason = CalADPreCoarseOffset(0)) return reason;
  // NearestBipolarCount puts 0 V at mid-scale whatever the full scale, so one target can serve
  // both ranges.
  const double zero = ADTarget(0);
  for (int pass = 0; pass < kOffsetPasses; ++pass) {
    if (const std::int32_t reason = CalADPreFineOffset(0)) return reason;
    SelectKind(kPostGainOffset);
    WriteADControl();
    if (const std::int32_t reason = CalADPostFineOffset(0)) return reason;

    LogLine("BIP5VOLTS...");
    const double at_low_gain = ReadADC(kLongReading);
    // Going back to the pre-gain step here serves both the reading and the next pass, which begins
    // with the pre-gain trim.
    SetADRange(pre_gain_step);
    WriteADControl();
    LogLine("BIPPT05VOLTS...");
    const double at_high_gain = ReadADC(kLongReading);
    if (std::abs(at_high_gain - zero) + std::abs(at_low_gain - zero) <= kOffsetAgreement) break;
  }
  return kCalOk;
}

void dqCalVemrinF::Park() {
  SelectKind(kPreGainOffset);
  calCode = kGroundSource;
  // Must be cleared before WriteADControl, since a unipolar offset step may have left it set.
  unipolar = 0;
  RouteSource(calCode);
  WriteADControl();
  LoadADCoefficients();
  LogLine("BIPPT05VOLTS...");
  // The results of both readings are dropped; they are taken for their effect on the converter and
  // the log.
  ReadADC(kLongReading);
  ReadADC(kLongReading);
}

// Selects the first row of that kind, and changes nothing if there is none. The table must have at
// least lastRange + 1 rows.
void dqCalVemrinF::SelectKind(Kind kind) {
  for (unsigned step = 0; step <= lastRange; ++step) {
    if (calSteps[step].calIndex != kind) continue;
    SetADRange(step);
    return;
  }
}

std::int32_t dqCalVemrinF::DoDACCal(unsigned channel, unsigned range) {
  return RunOutputStep(channel, range, {.loads_input_trims = true, .unipolar_gain = true});
}

std::int32_t dqCalVemrinF::CalADPreFineOffset(int) {
  return TrimInput("dqCalVemrinF::CalADPreFineOffset", kPreFine, {kRaises});
}

void dqCalVemrinF::LoadADCoefficients() {
  const TabIt scope("dqCalVemrinF::LoadADCoefficients");
  for (const Role role : {kPreCoarse, kPreFine, kPostCoarse, kPostFine, kGainCoarse, kGainFine,
                          kUniCoarse, kUniFine}) {
    LoadTrim(*AD8804(), ChannelOf(role), ADTrimCodes[role], "AD8804().Write( ", " )");
  }
}

void dqCalVemrinF::LoadDACoefficients(std::uint8_t range) {
  const TabIt scope("dqCalVemrinF::LoadDACoefficients");
  // OutputCodes picks its record by this, so it is set before the loop, and it stays set
  // afterwards.
  dacRangeBits = range;
  for (unsigned output = 0; output < kOutputs; ++output) {
    LogLine(output == 0 ? "DAC0 coefficients:" : "DAC1 coefficients:");
    for (const TrimKind trim : {kCoarseOffset, kFineOffset, kCoarseGain, kFineGain}) {
      LoadTrim(*DA8804(), OutputChannel(output, trim), OutputCodes(output)[trim],
               "DA8804().Write( ", " )");
    }
  }
}

dqCalVemrinB::dqCalVemrinB(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay)
    : dqCalVemrinF(pci_board, addresses, shared_delay) {
  // Output 0 uses channels 10 and 8, output 1 uses 11 and 9. The input trims occupy 0 to 7, so the
  // two sets do not collide on the shared chip.
  DAFineOffsetTrimBase = 10;
  DAGainTrimBase = 8;
  DATrimExtraBits = 4;
  rate = 100'000;
  BuildCalSteps();  // The base's constructor could only build its own.
}

void dqCalVemrinB::BuildCalSteps() {
  calSteps = UsualSteps();
  // Keeps the kind of the row it replaces, because DoADCal and SelectKind find the step by it.
  calSteps[1] = {kPreGainOffset, 7, 0x1600, kGroundSource};  // Its smallest range is +/-0.1 V.
}

std::int32_t dqCalVemrinB::CalDAFineOffset() {
  return TrimOutput({"dqCalVemrinB::CalDAFineOffset", kFineOffset, kLowers}, *AD8804(),
                    DAFineOffsetTrimBase + dacChannel);
}

std::int32_t dqCalVemrinB::CalDAFineGain() {
  return TrimOutput({"dqCalVemrinB::CalDAFineGain", kFineGain, kRaises}, *AD8804(),
                    DAGainTrimBase + dacChannel);
}

void dqCalVemrinB::LoadDACoefficients(std::uint8_t range) {
  const TabIt scope("dqCalVemrinB::LoadDACoefficients");
  dacRangeBits = range;
  for (unsigned output = 0; output < kOutputs; ++output) {
    const TrimCodes& codes = OutputCodes(output);
    LoadTrim(*AD8804(), DAFineOffsetTrimBase + output, codes.fine_offset, "AD8804( ", " );");
    LoadTrim(*AD8804(), DAGainTrimBase + output, codes.fine_gain, "AD8804( ", " );");
  }
}
