/*
 * Calibrates a 12-bit model that has one trim chip for inputs and outputs alike. The input
 * searches work on coarse trims, and a higher code lowers the reading in each of them. The three
 * output searches share TrimOnSpareChannel, which gets its channel from SpareChannel;
 * LoadDACoefficients uses the same mapping, so codes found by a search are later loaded to the
 * channel they were found on.
 */
#include "pci_auto/vemrin/vemrin_g.h"

#include "device_interface/log_stream.h"

using enum Sense;
using enum TrimKind;

dqCalVemrinG::dqCalVemrinG(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay)
    : dqCalVemrinPrePostAdjust(pci_board, addresses, shared_delay) {
  // ADMidScale and DACZeroCode follow these widths, and both now give 2048 for a bipolar range.
  adcBits = dacBits = 12;
  AcqStartBits = 0x200;
  rate = 1'200'000;
  bisection_samples_ = kLongReading;
  gain_shift_volts_ = -0.012;
  BuildCalSteps();
  TrimChannelMap();
  CreateTrims();
  ReadReferenceVoltages();
}

std::int32_t dqCalVemrinG::DoDACCal(unsigned channel, unsigned range) {
  return RunOutputStep(channel, range,
                       {.loads_input_trims = false, .unipolar_gain = range != kBipolarOutput});
}

std::int32_t dqCalVemrinG::CalADPostCoarseOffset(int) {
  return TrimInput("dqCalVemrinG::CalADPostCoarseOffset", kPostCoarse, {kLowers});
}

std::int32_t dqCalVemrinG::CalADPreCoarseOffset(int) {
  return TrimInput("dqCalVemrinG::CalADPreCoarseOffset", kPreCoarse, {kLowers});
}

std::int32_t dqCalVemrinG::CalADUniCoarseOffset(int) {
  return TrimInput("dqCalVemrinG::CalADUniCoarseOffset", kUniCoarse, {kLowers});
}

std::int32_t dqCalVemrinG::CalADCoarseGain(int) {
  return TrimInput("dqCalVemrinG::CalADCoarseGain", kGainCoarse, {kLowers});
}

std::int32_t dqCalVemrinG::CalDACoarseOffset() {
  return TrimOnSpareChannel("dqCalVemrinG::CalDACoarseOffset", kCoarseOffset);
}

std::int32_t dqCalVemrinG::CalDAFineOffset() {
  return TrimOnSpareChannel("dqCalVemrinG::CalDAFineOffset", kFineOffset);
}

std::int32_t dqCalVemrinG::CalDACoarseGain() {
  return TrimOnSpareChannel("dqCalVemrinG::CalDACoarseGain", kCoarseGain);
}

double dqCalVemrinG::DownShift(double volts) {
  return ShiftOffset(volts, "Down-Shift Target = ", {kPostCoarse}, kLowers);
}

void dqCalVemrinG::LoadADCoefficients() {
  const TabIt scope("dqCalVemrinG::LoadADCoefficients");
  // These four roles are the ones this model searches, so the fine roles are left out.
  for (const Role role : {kPreCoarse, kPostCoarse, kGainCoarse, kUniCoarse}) {
    LoadTrim(*AD8804(), ChannelOf(role), ADTrimCodes[role], "AD8804().Write(", ");");
  }
}

void dqCalVemrinG::LoadDACoefficients(std::uint8_t range) {
  const TabIt scope("dqCalVemrinG::LoadDACoefficients");
  // Selects the record that OutputCodes returns in the loop, for both outputs.
  dacRangeBits = range;
  for (unsigned output = 0; output < kOutputs; ++output) {
    for (const TrimKind trim : {kFineOffset, kCoarseOffset, kCoarseGain}) {
      LoadTrim(*AD8804(), SpareChannel(output, trim), OutputCodes(output)[trim], "AD8804().Write( ",
               ");");
    }
  }
}

unsigned dqCalVemrinG::SpareChannel(unsigned output, TrimKind trim) const {
  // Fine gain has no base here and would read as 0, so it must not be asked for.
  const ByTrim<std::uint16_t> bases = {.coarse_gain = DAGainTrimBase,
                                       .coarse_offset = DACoarseOffsetTrimBase,
                                       .fine_offset = DAFineOffsetTrimBase};
  // Each output has three trims, hence the stride: if the bases are consecutive, output 1 takes
  // the three channels right after those of output 0.
  return bases[trim] + 3 * output;
}

std::int32_t dqCalVemrinG::TrimOnSpareChannel(const char* scope, TrimKind trim) {
  using enum OutputSearch::TargetLine;
  // Static because the search is given a pointer to it, which must not refer to a local that goes
  // away.
  static constexpr Words kGainWords = {"CoarseGain", "CoarseGain", "Coarse Gain", "gainCode"};
  // Gain searches log their target first and use their own wording; offset searches log no target
  // line and pass no words.
  return TrimOutput({.scope = scope,
                     .trim = trim,
                     .sense = kLowers,
                     .settle = 10 * kMs,
                     .target_line = IsGain(trim) ? kTargetFirst : kNone,
                     .words = IsGain(trim) ? &kGainWords : nullptr},
                    *AD8804(), SpareChannel(dacChannel, trim));
}
