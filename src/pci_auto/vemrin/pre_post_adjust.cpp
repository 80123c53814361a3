/*
 * Prepares the board for one calibration step and then runs that step's searches. RunInputStep and
 * RunOutputStep choose the source, the input range and the stored trims, write the control words,
 * and hand the searches to RunStep. The searches depend on state left here: calCode, unipolar,
 * dacChannel and ADTrimCodes. The input codes exist in ADTrimCodes until StoreADCCoefficients
 * writes them to the EEPROM, and an output step reads them back from there.
 */
#include "pci_auto/vemrin/pre_post_adjust.h"

#include "pci_auto/engine/memory_log.h"
#include "pci_auto/paced/trim_log.h"

namespace {

constexpr std::uint16_t kInputChipSelect = 0x004;
constexpr std::uint16_t kBipolarTenVolts = 0x1000;
constexpr std::uint16_t kUnipolarTenVolts = 0x1900;
constexpr std::uint32_t kOutputSources[] = {5, 4};
// Indexed by calIndex, so the order has to follow Kind.
constexpr const char* kKindNames[] = {"Pre-Gain Offset", "Post-Gain Offset", "Unipolar Offset",
                                      "Gain"};

}  // namespace

using Self = dqCalVemrinPrePostAdjust;

dqCalVemrinPrePostAdjust::dqCalVemrinPrePostAdjust(dqBoard* pci_board,
                                                   dqPCIAddressHelper* addresses,
                                                   DQDelay* shared_delay)
    : dqCalVemrinXX(pci_board, addresses, shared_delay) {
  rate = 200'000;
  refCount = 2;
  firstRange = 0;
  lastRange = 3;
  adConfigBase = 1;
  offsetCalSource = kGroundSource;
}

// Once the list is in calSteps, the position of an entry is the step number that DoADCal takes,
// while its calIndex picks the searches. Reordering the list therefore changes the step numbers
// but not what an entry trims.
std::vector<VemrinCalStep> dqCalVemrinPrePostAdjust::UsualSteps() {
  return {
      {kPostGainOffset, 0, 0x1100, kGroundSource},
      {kPreGainOffset, 8, 0x1700, kGroundSource},
      {kGain, 0, 0x1100, 14},
      {kUnipolarOffset, 100, kUnipolarTenVolts, 14},
      {14, 1, kBipolarTenVolts, 5},  // Has no trim, and is not run.
  };
}

void dqCalVemrinPrePostAdjust::CreateTrims() {
  CreateADCTrimDevice();
  CreateDACTrimDevice();
  ReadADCCoefficients();
  // Has to follow the read, which fills the same array with the stored codes.
  ADTrimCodes.fill(kMidCode);
}

void dqCalVemrinPrePostAdjust::CreateADCTrimDevice() {
  adcTrims = MakeTrimChip<dqPCIDAC8804>(kSourceEnable | kInputChipSelect, kSourceEnable);
}

void dqCalVemrinPrePostAdjust::RouteSource(std::uint32_t source) {
  HoldSource(*adcTrims, source, kTrimDataPattern | kInputChipSelect);
}

void dqCalVemrinPrePostAdjust::LoadTrim(dqPCIDAC8804& chip, unsigned channel, std::uint8_t code,
                                        const char* call, const char* close) {
  chip.Write(channel, code);
  lout(kLogStep) << call << channel << ", " << code << close << endl;
}

const char* dqCalVemrinPrePostAdjust::ADRangeName(unsigned step) const {
  if (step >= calSteps.size() || calSteps[step].calIndex > kGain) return "";
  return kKindNames[calSteps[step].calIndex];
}

bool dqCalVemrinPrePostAdjust::IsDACRangeSupported(unsigned range) const {
  return range == kBipolarOutput || range == kUnipolarOutput;
}

// Converts volts at the input to the expected reading, so `unipolar` must already match the range.
// With a mid-scale of 32768 and a full scale of 10 V, 5 V is 16384 counts from zero: 49152 on a
// bipolar range and 32768 on a unipolar one.
double dqCalVemrinPrePostAdjust::ADTarget(float volts) {
  const double counts = volts * ADMidScale() / FullScaleVolts(ADRange());
  return unipolar ? 2 * counts : counts + ADMidScale();
}

float dqCalVemrinPrePostAdjust::ReadReferenceVoltage(unsigned index) {
  return index == kUnipolarOffset || index == kGain ? eeprom.ReadFloat(refBaseAddress) : 0;
}

void dqCalVemrinPrePostAdjust::ReadReferenceVoltages() {
  const auto log = MemoryLog::Read("Reference Voltages");
  log.Line(ReadReferenceVoltage(kPostGainOffset));
  log.Line(ReadReferenceVoltage(kGain));
}

// Four words hold the eight codes, the even role in the low byte. Word 1 holding 0x8040 gives
// kPreFine 0x40 and kPreCoarse 0x80.
void dqCalVemrinPrePostAdjust::ReadADCCoefficients() {
  const auto log = MemoryLog::Read("ADC Coefficients");
  for (unsigned i = 0; i < kRoles / 2; ++i) {
    const std::uint16_t word = eeprom.Read(adcBaseAddress + i);
    ADTrimCodes[2 * i] = LowByte(word);
    ADTrimCodes[2 * i + 1] = HighByte(word);
    log.Line(word);
  }
}

int dqCalVemrinPrePostAdjust::StoreADCCoefficients() {
  const auto log = MemoryLog::Store("ADC Coefficients");
  bool held = true;
  for (unsigned i = 0; i < kRoles / 2; ++i) {
    const std::uint16_t word = MakeWord(ADTrimCodes[2 * i + 1], ADTrimCodes[2 * i]);
    eeprom.Write(word, adcBaseAddress + i);
    log.Line(word);
    // A mismatch does not stop the loop: the remaining words are still written, and the result is
    // 0 at the end.
    held &= eeprom.Read(adcBaseAddress + i) == word;
  }
  return held ? 1 : 0;
}

std::int32_t dqCalVemrinPrePostAdjust::DoADCal(unsigned step) {
  return RunInputStep(step, [this] { return TrimStep(); });
}

std::int32_t dqCalVemrinPrePostAdjust::RunInputStep(unsigned step,
                                                    const std::function<std::int32_t()>& searches) {
  if (step >= calSteps.size()) return ADFailure(kDidNotConverge, step);
  SetADRange(step);
  // Remembered so that ShiftOffset can return to this source after it has measured ground.
  calCode = stepCalSource;
  // An earlier step may have left this at 1. TrimStep sets it again for the unipolar offset.
  unipolar = 0;
  RouteSource(calCode);
  // Comes after RouteSource because the new source travels with a write to the A/D trim DAC.
  LoadADCoefficients();
  WriteADControl();
  return RunStep(ADRange(), searches);
}

std::int32_t dqCalVemrinPrePostAdjust::TrimStep() {
  switch (ADRange()) {
    case kPreGainOffset:
      return InTurn({&Self::CalADPreCoarseOffset, &Self::CalADPreFineOffset}, 0);
    case kPostGainOffset:
      return InTurn({&Self::CalADPostCoarseOffset, &Self::CalADPostFineOffset}, 0);
    case kUnipolarOffset:
      // Set before the searches because ADTarget doubles its counts on it, and written to the
      // board so that readings and target agree.
      unipolar = 1;
      WriteADControl();
      return InTurn({&Self::CalADUniCoarseOffset, &Self::CalADUniFineOffset}, 0);
    case kGain:
      return InTurn({&Self::CalADCoarseGain, &Self::CalADFineGain}, 0);
    default:
      return kCalOk;
  }
}

std::int32_t dqCalVemrinPrePostAdjust::DoDACCal(unsigned channel, unsigned range) {
  return RunOutputStep(channel, range,
                       {.loads_input_trims = true, .unipolar_gain = range != kBipolarOutput});
}

std::int32_t dqCalVemrinPrePostAdjust::RunOutputStep(unsigned channel, unsigned range,
                                                     OutputStep how) {
  if (channel >= kOutputs || !IsDACRangeSupported(range)) {
    return DACFailure(kDidNotConverge, channel, range);
  }
  lout(kLogStep) << mark << endl
                 << "dqCalVemrinPrePostAdjust::DoDACCal( chan=" << channel << ", range=" << range
                 << " )" << endl
                 << endl;
  // The offsets are trimmed on the bipolar input even for a unipolar output, because their target
  // is the middle of the input range.
  stepConfig = kBipolarTenVolts;
  unipolar = 0;
  // Replaces the codes in memory with the stored ones, so input codes that have not been stored
  // are lost here.
  ReadADCCoefficients();
  dacChannel = channel;
  calCode = kOutputSources[channel];
  RouteSource(calCode);
  if (how.loads_input_trims) {
    HoldSource(*dacTrims, calCode, kTrimDataPattern | DATrimExtraBits);
    LoadADCoefficients();
  }
  LoadDACoefficients(range);
  WriteADControl();
  WriteDACControl();

  // Offsets come before gains, and a failed offset search ends the step with its reason, leaving
  // the gains alone. The input changes to unipolar only between the two pairs, since TrimOutput
  // works out the gain target from `unipolar`.
  return RunStep(OutputPlace(channel, range), [&] {
    const std::int32_t reason = InTurn({&Self::CalDACoarseOffset, &Self::CalDAFineOffset});
    if (reason != kCalOk) return reason;
    if (how.unipolar_gain) {
      stepConfig = kUnipolarTenVolts;
      unipolar = 1;
      WriteADControl();
    }
    return InTurn({&Self::CalDACoarseGain, &Self::CalDAFineGain});
  });
}
