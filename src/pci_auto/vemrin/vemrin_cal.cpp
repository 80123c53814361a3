/*
 * Turns a selected calibration step and output range into register words, target readings and trim
 * codes. SetADRange copies a row of calSteps into adRange, stepConfig and stepCalSource;
 * WriteADControl then sends the configuration, and ADTarget finds the full scale through adRange.
 * On the output side dacRangeBits decides the control word, the zero code and the record that
 * OutputCodes returns, so it must be set before any of them is used. Coefficients read from memory
 * are checked for plausibility on the way in.
 */
#include "pci_auto/vemrin/vemrin_cal.h"

#include <algorithm>
#include <utility>

#include "device_interface/log_stream.h"

namespace {

using enum TrimKind;

constexpr std::uint32_t kFifoSamples = 8192;
constexpr int kRevisionShift = 12;
// Later boards store one 12-bit value to a word, and load their trims by other means.
constexpr std::uint32_t kLastByteCodeRevision = 1;
constexpr std::uint16_t kDac8800Select = 0x001;
constexpr unsigned kRangesPerOutput = 2;
// Each group of trims takes two words, offset then gain, with the coarse code paired with the fine
// one. LoadADCTrims therefore halves the word count to get the number of groups.
constexpr TrimWords kCoarseWithFine = {{{kCoarseOffset, kFineOffset}, {kCoarseGain, kFineGain}}};

struct InputRange {
  int code;
  float full_scale;
  const char* name;
};

// Codes from 100 up are the unipolar ranges. RangeOf searches by code, so the order of rows does
// not matter.
constexpr InputRange kInputRanges[] = {
    {0, 5.0f, "+/-5 Volt"},      {1, 10.0f, "+/-10 Volt"},      {2, 2.5f, "+/-2.5 Volt"},
    {4, 1.0f, "+/-1.0 Volt"},    {6, 0.5f, "+/-0.5 Volt"},      {7, 0.1f, "+/-0.1 Volt"},
    {8, 0.05f, "+/-0.05 Volt"},  {12, 0.25f, "+/-0.25 Volt"},   {13, 0.2f, "+/-0.2 Volt"},
    {14, 2.0f, "+/-2.0 Volt"},   {100, 10.0f, "0 - 10 Volt"},   {101, 5.0f, "0 - 5 Volt"},
    {102, 2.5f, "0 - 2.5 Volt"}, {103, 2.0f, "0 - 2.0 Volt"},   {105, 1.0f, "0 - 1.0 Volt"},
    {106, 0.1f, "0 - 0.1 Volt"}, {110, 0.5f, "0 - 0.5 Volt"},   {111, 0.25f, "0 - 0.25 Volt"},
    {112, 0.2f, "0 - 0.2 Volt"}, {113, 0.05f, "0 - 0.05 Volt"},
};
// Stands in for a code that is not in the table. Its full scale is not zero because the target
// calculations divide by it.
constexpr InputRange kUnknownRange = {-1, 5.0f, ""};

const InputRange& RangeOf(int code) {
  const auto* range = std::ranges::find(kInputRanges, code, &InputRange::code);
  return range != std::end(kInputRanges) ? *range : kUnknownRange;
}

}  // namespace

// The base is constructed first, so devHelper can already be used to read boardRevision. calSteps
// and both trim pointers are still empty afterwards; a model's constructor has to fill them before
// a calibration runs.
dqCalVemrinXX::dqCalVemrinXX(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                             DQDelay* shared_delay)
    : PacedBoardCal(pci_board, addresses, shared_delay,
                    {.adc_address = 80,
                     .adc_count = 30,
                     .adc_words = kCoarseWithFine,
                     .dac_address = 112,
                     .dac_records = kOutputs * kRangesPerOutput,
                     .dac_words = kCoarseWithFine,
                     .replaces_implausible_dac_codes = true}),
      boardRevision(devHelper->Inw(daq::kStatus) >> kRevisionShift) {
  refCount = 10;
  firstRange = 1;
  lastRange = 8;
  ResetConverters();
  ResetPacer();
}

void dqCalVemrinXX::CreateADCTrimDevice() {
  adcTrims = MakeTrimChip<dqPCIDAC8800XY>(kSourceEnable | kDac8800Select, kSourceEnable);
  adcCoeff.assign(adcCoeffCount, MakeWord(kMidCode, kMidCode));
}

void dqCalVemrinXX::CreateDACTrimDevice() {
  dacTrims = MakeTrimChip<dqPCIDAC8800XY>(kSourceEnable | kDac8800Select, kSourceEnable);
  // Must precede the fill, which overwrites what was read; the other way round, a run would start
  // from the stored codes.
  ReadDACCoefficients();  // For the trace.
  std::ranges::fill(dacCoeff, kMidCodes);
}

double dqCalVemrinXX::ReadADC(unsigned /*samples*/) { return ReadSamples(sampleCount, 0); }

double dqCalVemrinXX::ReadSamples(std::uint32_t count, std::uint32_t start_bits) {
  // A request for 10000 samples is cut to 8192.
  return Acquire({.samples = std::min(count, kFifoSamples),
                  .rate = rate,
                  .hardware_config = static_cast<std::uint16_t>(adConfigBase | 0x8400),
                  .memory_size = 0xFF78,
                  .start_bits = start_bits});
}

void dqCalVemrinXX::WriteDAC(std::uint16_t code) {
  WriteDACControl();
  devHelper->Outw(daq::kHardwareConfig, adConfigBase | 0x0400);
  WriteOutputs(code);
}

void dqCalVemrinXX::WriteADControl() { LoadQueue(unipolar << daq::kUnipolarShift | stepConfig); }

void dqCalVemrinXX::WriteDACControl() { WriteOutputRanges(dacRangeBits != kBipolarOutput); }

void dqCalVemrinXX::WriteOutputRanges(bool range_bits_set) {
  constexpr int kOutputsEnable = 0x80;
  constexpr int kBothRangeBits = 0x0A;
  devHelper->Outw(daq::kDACControl,
                  DACConfigBits() | kOutputsEnable | (range_bits_set ? kBothRangeBits : 0));
}

// Takes a position but returns the row's calIndex, which may differ. For a position beyond the
// table, all three step fields keep their values and the former calIndex is returned.
std::uint8_t dqCalVemrinXX::SetADRange(std::uint8_t index) {
  if (index < calSteps.size()) {
    const CalStep& step = calSteps[index];
    adRange = LowByte(step.calIndex);
    stepConfig = step.config;
    stepCalSource = step.calSource;
  }
  return adRange;
}

const char* dqCalVemrinXX::ADRangeName(unsigned index) const {
  return index < calSteps.size() ? RangeOf(calSteps[index].rangeCode).name : "";
}

// Takes a calIndex, unlike ADRangeName, which takes a position. If rows share a calIndex the first
// one counts, and an unknown one gives 5 V.
float dqCalVemrinXX::FullScaleVolts(std::uint32_t cal_index) const {
  const auto step = std::ranges::find(calSteps, cal_index, &CalStep::calIndex);
  return (step != calSteps.end() ? RangeOf(step->rangeCode) : kUnknownRange).full_scale;
}

double dqCalVemrinXX::ADTarget(float volts) {
  // With a full scale of 10 V, 5 V gives 5 * 65536 / 10 = 32768 when unipolar. Bipolar it gives
  // 16384 above mid-scale, 49152.
  return unipolar ? volts * 65536.0 / FullScaleVolts(ADRange()) : NearestBipolarCount(volts, 32768);
}

std::uint16_t dqCalVemrinXX::NearestBipolarCount(float volts, double mid_scale) {
  return static_cast<std::uint16_t>(
      Whole(volts * mid_scale / FullScaleVolts(ADRange()) + mid_scale + 0.5));
}

std::uint16_t dqCalVemrinXX::DACZeroCode() const {
  // For 12 bits the bipolar zero is 1 << 11 = 2048.
  return dacRangeBits == kUnipolarOutput ? 0 : static_cast<std::uint16_t>(1 << (dacBits - 1));
}

TrimCodes& dqCalVemrinXX::OutputCodes(unsigned output) {
  // Records alternate between ranges: output 0 has 0 and 1, output 1 has 2 and 3, the even one
  // being bipolar. The reference belongs to the range set at the time of the call.
  return dacCoeff[output * kRangesPerOutput + (dacRangeBits == kBipolarOutput ? 0 : 1)];
}

void dqCalVemrinXX::LoadADCTrims(unsigned index) {
  // Shared by all boards in the process, so the coefficients are read here just once. The test
  // above the exchange returns first, so a call that loads nothing does not use up the flag.
  static bool first_in_process = true;
  const std::uint8_t step = LowByte(index);
  // Bipolar steps 0 and 1 both use group 0, and step 8 uses group 7. Unipolar step 1 uses group 5.
  const unsigned group = unipolar ? 4 | step : std::max(step - 1, 0);
  if (boardRevision > kLastByteCodeRevision || group >= adcCoeff.size() / 2) return;
  if (std::exchange(first_in_process, false)) ReadADCCoefficients();

  SetADRange(step);
  adcTrims->dataPattern = kTrimDataPattern;
  LoadInputTrims(*adcTrims, kInputChannels, group);
}

std::uint16_t dqCalVemrinXX::ReadADCWord(std::uint32_t address) {
  std::uint16_t word = PacedBoardCal::ReadADCWord(address);
  const auto use = [&word](std::uint16_t plausible) {
    if (plausible != word) lout(kLogMemory) << "...using " << plausible << endl;
    word = plausible;
  };
  if (boardRevision <= kLastByteCodeRevision) {
    use(MakeWord(PlausibleCode(HighByte(word)), LowByte(word)));
    use(PlausibleCodes(word));
  } else if (word < 0x080 || word > 0xF80) {
    // Words from 0x080 to 0xF80 are kept; 0x07F, for example, becomes mid-scale.
    use(0x800);
  }
  return word;
}

bool dqCalVemrinXX::ApplyDACUpdate() {
  // Limits StoreDACCoefficients to the two records of output 0 while the base applies the update.
  // The full count is put back afterwards so that a later store covers both outputs.
  outputs_to_store_ = 1;
  const bool complete = PacedBoardCal::ApplyDACUpdate();
  outputs_to_store_ = kOutputs;
  return complete;
}

int dqCalVemrinXX::StoreDACCoefficients() {
  return StoreDACRecords(outputs_to_store_ * kRangesPerOutput) ? 1 : 0;
}
