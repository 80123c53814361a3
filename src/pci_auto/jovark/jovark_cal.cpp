/*
 * Drives the input multiplexer and the four trims of each output for the Jovark engines.
 * SelectOutput sets the channel, range and source that later calls depend on; TrimOutput then
 * prepares the converter and trims, runs a search passed in by the engine and records its code in
 * dacCoeff. The measuring helpers write a trim or an output code and read the result back through
 * the engine's own ReadADC. They leave the hardware at the last value written.
 */
#include "pci_auto/jovark/jovark_cal.h"

#include <utility>

#include "pci_auto/paced/trim_log.h"

namespace {

using enum TrimKind;

constexpr std::uint16_t kOutputChipSelect = 0x01;
constexpr std::uint32_t kFirstOutputSource = 6;
// The narrowest range has a gain of 8, so an offset shows eight times as many counts as on the
// +/-10 V range.
constexpr unsigned kOffsetMeasuringRange = 3;
// Indexed by output. The two rows share out the eight channels of one chip, 0 to 7, each used
// once.
constexpr TrimChannelSet kOutputChannels[] = {
    {.coarse_gain = 1, .coarse_offset = 2, .fine_gain = 0, .fine_offset = 6},
    {.coarse_gain = 5, .coarse_offset = 3, .fine_gain = 4, .fine_offset = 7},
};

}  // namespace

JovarkBoardCal::JovarkBoardCal(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                               DQDelay* shared_delay, std::uint32_t adc_address,
                               std::uint32_t adc_count, std::uint32_t adc_stride)
    : PacedBoardCal(pci_board, addresses, shared_delay,
                    {.adc_address = adc_address,
                     .adc_count = adc_count,
                     .adc_stride = adc_stride,
                     .adc_words = {{{kFineGain, kFineOffset}, {kCoarseGain, kCoarseOffset}}},
                     .dac_address = 94,
                     .dac_records = kOutputs * kOutputRanges,
                     .dac_words = {{{kCoarseOffset, kCoarseGain}, {kFineOffset, kFineGain}}}}),
      dacTrims(MakeTrimChip<dqPCIDAC8800XY>(kSourceEnable | kOutputChipSelect, kSourceEnable)) {
  // Done here so that the constructor of an engine can already read and fill the words.
  adcCoeff.resize(adcCoeffCount);
}

std::uint32_t JovarkBoardCal::ADControlWord(bool unipolar_range, unsigned gain_code) {
  return 0x1000 | unipolar_range << daq::kUnipolarShift | gain_code << daq::kGainShift;
}

void JovarkBoardCal::SelectSource(std::uint32_t source, std::uint32_t wait) {
  WriteRegisters({{daq::kCalibration, kSourceEnable | source << daq::kSourceShift}}, wait);
}

// The polarity and range are set before WriteADControl, which an engine may build from them. Range
// 2 takes reference 3 as its source.
void JovarkBoardCal::SelectInputRange(unsigned range, bool unipolar_range) {
  unipolar = unipolar_range;
  adFirstChannel = adLastChannel = 0;
  SetADRange(range);
  calCode = range + 1;
  WriteADControl();
}

void JovarkBoardCal::WriteOutputRanges(unsigned bits) {
  // Both outputs get the same range: bits of 2 give 0x480 | 8 | 2 = 0x48A.
  devHelper->Outw(daq::kDACControl, 0x480 | bits << 2 | bits);
}

void JovarkBoardCal::SelectOutput(unsigned channel, unsigned range, unsigned input_range) {
  // The input follows the polarity of the output, so that the whole swing can be measured.
  unipolar = IsUnipolarOutput(range);
  dacControlFlag = 1;
  dacChannel = channel;
  dacRangeBits = range;
  SetADRange(input_range);
  calCode = kFirstOutputSource + channel;
  WriteADControl();
  WriteDACControl();
}

void JovarkBoardCal::LoadDACTrims(unsigned range) {
  // A range beyond the records is ignored and leaves dacRangeBits as it was.
  if (range >= dacCoeffCount / kOutputs) return;
  dacRangeBits = range;
  for (unsigned output = 0; output < kOutputs; ++output) {
    for (const TrimKind trim : {kCoarseGain, kCoarseOffset, kFineGain, kFineOffset}) {
      dacTrims->Write(kOutputChannels[output][trim], dacCoeff[RecordIndex(output, range)][trim]);
    }
  }
}

void JovarkBoardCal::WriteOutputTrim(TrimKind trim, std::uint8_t code) {
  dacTrims->Write(kOutputChannels[dacChannel][trim], code);
}

FoundCode JovarkBoardCal::TrimOutput(TrimKind trim, TrimSet centred,
                                     const std::function<FoundCode()>& search) {
  const std::uint8_t gain_range = ADRange();
  if (IsGain(trim)) {
    LoadADCTrims(gain_range);
  } else {
    UseBipolarInput(kOffsetMeasuringRange);
  }

  HoldSource(*dacTrims, calCode, kTrimDataPattern, kSourceEnable);
  const TrimCodes codes = Centred(OutputRecord(), centred);
  std::array order = {kCoarseGain, kFineGain, kCoarseOffset, kFineOffset};
  // Of the two gains, the one being searched is written second.
  if (trim == kCoarseGain) std::swap(order[0], order[1]);
  for (const TrimKind each : order) WriteOutputTrim(each, codes[each]);
  // Puts the output at 0 V: code 0 when unipolar, the middle code when bipolar. Gain searches
  // write their own two points.
  if (!IsGain(trim)) WriteDAC(IsUnipolarOutput(dacRangeBits) ? 0 : 0x8000);

  const FoundCode found = search();
  // Recorded even if the search failed, since the next search takes its codes from this record.
  OutputRecord()[trim] = found.code;
  if (!IsGain(trim)) {
    // The offset was measured on another input range, so the range for the gain searches is put
    // back.
    SetADRange(gain_range);
    WriteADControl();
  }
  return found;
}

double JovarkBoardCal::ReadWithTrim(TrimKind trim, std::uint8_t code, std::uint32_t settle) {
  WriteOutputTrim(trim, code);
  delay->Delay(settle);
  return ReadADC(sampleCount);
}

TrimMeasure JovarkBoardCal::OffsetMeasure(TrimKind trim, std::uint32_t settle) {
  // The returned function holds `this`, so it must not outlive the engine.
  return [this, trim, settle](std::uint8_t code) {
    const double reading = ReadWithTrim(trim, code, settle);
    LogOffsetStep(code);
    return reading;
  };
}

double JovarkBoardCal::MeasureSpread(OutputPoints points, std::uint32_t settle) {
  const double at_low = ReadOutputAt(points.low, settle);
  return ReadOutputAt(points.high, settle) - at_low;
}

double JovarkBoardCal::EstimateOffsetCode(std::uint8_t low_code, std::uint8_t high_code) {
  // Must match the coarse offset window of 4 counts used by the searches. Readings of 32700 at
  // 0x60 and 32828 at 0xA0 rise 2 counts a code, so 32764 lies 32 codes below 0xA0, at 0x80.
  constexpr double kWindowBottom = kMidScale - 4;
  const TrimPoint low = {low_code, ReadWithTrim(kCoarseOffset, low_code)};
  const TrimPoint high = {high_code, ReadWithTrim(kCoarseOffset, high_code)};
  return high_code + StepsToTarget(high, low, kWindowBottom);
}
