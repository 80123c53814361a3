#include "pci_auto/paced/paced_board_cal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "pci_auto/engine/all_or_nothing.h"
#include "pci_auto/engine/memory_log.h"
#include "pci_auto/paced/trim_log.h"

namespace {

using enum TrimKind;

constexpr std::int32_t kPacerClockHz = 40'000'000;
constexpr std::int32_t kDividerOverhead = 3;  // Clocks that the pacer adds to its divider.
constexpr std::uint16_t kStartCommand = 0x400;
constexpr std::uint32_t kShortestAcquisitionMs = 10;
constexpr std::uint32_t kPollsPerSample = 100;
constexpr std::uint32_t kSampleReadWait = 2;

}  // namespace

PacedBoardCal::PacedBoardCal(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                             DQDelay* shared_delay, const MemoryMap& map)
    : dqPCIBoardCal(pci_board, addresses, shared_delay),
      eepromAccess(BADR[0], delay),
      eeprom(&eepromAccess, kPlxControlRegister),
      dacCoeff(map.dac_records, kMidCodes),
      map_(map) {
  devHelper = std::make_unique<dqMMCalDevHelper>(BADR[2], delay);
  refBaseAddress = 48;
  adcBaseAddress = map.adc_address;
  adcCoeffCount = map.adc_count;
  dacBaseAddress = map.dac_address;
  dacCoeffCount = map.dac_records;
  rate = 100'000;  // Never 0: a reading divides by it.
  sampleCount = 1000;
  ioDelay = 1;
  dacDelay = 5 * kMs;
}

PacedBoardCal::~PacedBoardCal() { devHelper->Outw(daq::kCalibration, 0); }

void PacedBoardCal::WriteRegisters(std::initializer_list<RegisterWrite> writes,
                                   std::uint32_t wait) {
  for (const auto& [offset, value] : writes) devHelper->Outw(offset, value);
  delay->Delay(wait);
}

void PacedBoardCal::ResetConverters() {
  WriteRegisters({{daq::kControl1, daq::kIdle},
                  {daq::kQueueClear, 0},
                  {daq::kADClear, 0},
                  {daq::kDACClear, 0}});
}

void PacedBoardCal::ResetPacer() {
  WriteRegisters({{daq::kControl0, 0}, {daq::kDividerLow, 40}, {daq::kDividerHigh, 0}});
}

void PacedBoardCal::LoadQueue(std::uint32_t ad_control) {
  WriteRegisters({{daq::kQueueClear, 0}, {daq::kQueueEnd, 0}, {daq::kADControl, ad_control}});
}

void PacedBoardCal::UseBipolarInput(unsigned range) {
  const std::uint8_t polarity = std::exchange(unipolar, 0);
  LoadADCTrims(range);
  WriteADControl();
  unipolar = polarity;
}

double PacedBoardCal::ReadOutputAt(std::uint16_t code, std::uint32_t settle) {
  WriteDAC(code);
  delay->Delay(settle);
  return ReadADC(sampleCount);
}

void PacedBoardCal::WriteDAC(std::uint16_t code) {
  WriteDACControl();
  WriteOutputs(code);
}

void PacedBoardCal::WriteOutputs(std::uint16_t code) {
  WriteRegisters({{daq::kDACData0, code}}, kMs);
  WriteRegisters({{daq::kDACData1, code}}, dacDelay);
}

double PacedBoardCal::Acquire(const Acquisition& acquisition) {
  if (abandoned_) return std::numeric_limits<double>::quiet_NaN();
  devHelper->Inw(daq::kStatus);
  ArmAcquisition(acquisition);
  const std::uint32_t duration_ms = acquisition.samples * 1000 / acquisition.rate;
  WriteRegisters({{daq::kStart, kStartCommand}},
                 std::max(duration_ms, kShortestAcquisitionMs) * kMs);
  if (!AwaitAcquisition(acquisition)) {
    lout(kLogFailure) << mark << endl << "ERROR: ReadADC - DAQ_ACTIVE still set." << mark << endl;
    abandoned_ = true;
  }

  double sum = 0;
  for (std::uint32_t sample = 0; sample < acquisition.samples; ++sample) {
    sum += devHelper->Inw(daq::kADData);
    delay->Delay(kSampleReadWait);
  }
  WriteRegisters({{daq::kControl0, 0}, {daq::kControl1, daq::kStopped}}, kRegisterWait);
  devHelper->Outw(daq::kADClear, 0);

  const double mean = sum / acquisition.samples;
  LogValue("adValue = ", mean);
  return mean;
}

void PacedBoardCal::ArmAcquisition(const Acquisition& acquisition) {
  ClearAcquisition(acquisition, daq::kIdle);
  WritePacing(acquisition);
  WriteRegisters({{daq::kControl0, daq::kSoftwareTriggered}, {daq::kControl1, daq::kIdle}},
                 kRegisterWait);
  WriteRegisters({{daq::kControl0, daq::kArmed}}, kRegisterWait);
  WriteRegisters({{daq::kControl1, acquisition.start_bits | daq::kGateOpen | daq::kIdle}},
                 10 * kMs);
}

void PacedBoardCal::ClearAcquisition(const Acquisition& acquisition, std::uint16_t control_1) {
  WriteRegisters({{daq::kControl0, 0}, {daq::kControl1, control_1}}, kRegisterWait);
  WriteRegisters({{daq::kHardwareConfig, acquisition.hardware_config},
                  {daq::kMemorySize, acquisition.memory_size}},
                 kRegisterWait);
  WriteRegisters({{daq::kQueueClear, 0}, {daq::kADClear, 0}}, kRegisterWait);
}

void PacedBoardCal::WritePacing(const Acquisition& acquisition) {
  const std::uint32_t samples = acquisition.samples;
  const std::uint32_t divider = std::max(kPacerClockHz / acquisition.rate - kDividerOverhead, 1);
  WriteRegisters({{daq::kCountLow, samples & 0xFFFF}, {daq::kCountHigh, samples >> 16}},
                 kRegisterWait);
  WriteRegisters({{daq::kDividerLow, divider & 0xFFFF}, {daq::kDividerHigh, divider >> 16}},
                 kRegisterWait);
}

bool PacedBoardCal::AwaitAcquisition(const Acquisition& acquisition) {
  const auto active = [&] { return (devHelper->Inw(daq::kStatus) & acquisition.active_bit) != 0; };
  std::uint32_t waits_left = acquisition.samples * kPollsPerSample;
  for (; active() && waits_left > 0; --waits_left) delay->Delay(kRegisterWait);
  return waits_left > 0;
}

void PacedBoardCal::HoldSource(dqPCISERIALDEV& chip, std::uint32_t source,
                               std::uint32_t data_pattern, std::uint8_t control_pattern) {
  chip.dataPattern = source << daq::kSourceShift | data_pattern;
  chip.selectLow = LowByte(source << daq::kSourceShift | control_pattern);
}

void PacedBoardCal::PresetInput(dqPCIDAC8800XY& chip, const TrimChannelSet& channels,
                                const TrimCodes& codes, TrimKind searched) {
  std::array order = {kFineGain, kCoarseGain, kFineOffset, kCoarseOffset};
  if (IsGain(searched)) std::ranges::reverse(order);
  for (const TrimKind trim : order) chip.Write(channels[trim], codes[trim]);
}

void PacedBoardCal::LoadInputTrims(dqPCIDAC8800XY& chip, const TrimChannelSet& channels,
                                   unsigned entry) const {
  const TrimCodes codes = ADCEntry(entry);
  for (const TrimKind trim : {kFineOffset, kCoarseOffset, kFineGain, kCoarseGain}) {
    chip.Write(channels[trim], codes[trim]);
  }
}

TrimCodes PacedBoardCal::ADCEntry(unsigned entry) const {
  TrimCodes codes;
  for (unsigned i = 0; i < 2; ++i) map_.adc_words[i].Unpack(adcCoeff[2 * entry + i], codes);
  return codes;
}

void PacedBoardCal::SetADCEntry(unsigned entry, TrimKind trim, std::uint8_t code) {
  TrimCodes codes = ADCEntry(entry);
  codes[trim] = code;
  for (unsigned i = 0; i < 2; ++i) adcCoeff[2 * entry + i] = map_.adc_words[i].Pack(codes);
}

bool PacedBoardCal::ApplyADCUpdate() {
  return AllOrNothing(adcCoeff, [this] { return dqPCIBoardCal::ApplyADCUpdate(); });
}

bool PacedBoardCal::ApplyDACUpdate() {
  return AllOrNothing(dacCoeff, [this] { return dqPCIBoardCal::ApplyDACUpdate(); });
}

void PacedBoardCal::SetADCoefficient(unsigned index, std::uint16_t value) {
  if (index < adcCoeff.size()) adcCoeff[index] = value;
}

void PacedBoardCal::SetDACCoefficient(unsigned index, std::uint32_t value) {
  constexpr TrimWords kFileWords = {{{kCoarseGain, kCoarseOffset}, {kFineGain, kFineOffset}}};
  if (index / 2 >= dacCoeff.size()) return;
  kFileWords[index % 2].Unpack(static_cast<std::uint16_t>(value), dacCoeff[index / 2]);
}

void PacedBoardCal::ReadADCCoefficients() {
  const auto log = MemoryLog::Read("ADC Coefficients");
  for (unsigned i = 0; i < adcCoeff.size(); ++i) adcCoeff[i] = ReadADCWord(ADCAddress(i));
}

std::uint16_t PacedBoardCal::ReadADCWord(std::uint32_t address) {
  const std::uint16_t word = eeprom.Read(address);
  lout(kLogMemory) << word << endl;
  return word;
}

void PacedBoardCal::ReadDACCoefficients() {
  const auto log = MemoryLog::Read("DAC Coefficients");
  for (unsigned i = 0; i < 2 * dacCoeffCount; ++i) {
    std::uint16_t word = eeprom.Read(dacBaseAddress + i);
    if (map_.replaces_implausible_dac_codes) word = PlausibleCodes(word);
    map_.dac_words[i % 2].Unpack(word, dacCoeff[i / 2]);
    log.Line(word);
  }
}

int PacedBoardCal::StoreADCCoefficients() {
  const auto log = MemoryLog::Store("ADC Coefficients");
  for (unsigned i = 0; i < adcCoeff.size(); ++i) {
    eeprom.Write(adcCoeff[i], ADCAddress(i));
    log.Line(adcCoeff[i]);
  }
  bool held = !adcCoeff.empty();
  for (unsigned i = 0; i < adcCoeff.size(); ++i) held &= eeprom.Read(ADCAddress(i)) == adcCoeff[i];
  return held ? 1 : 0;
}

int PacedBoardCal::StoreDACCoefficients() { return StoreDACRecords(dacCoeffCount) ? 1 : 0; }

bool PacedBoardCal::StoreDACRecords(unsigned count) {
  const auto word_at = [this](unsigned i) { return map_.dac_words[i % 2].Pack(dacCoeff[i / 2]); };
  {
    const auto log = MemoryLog::Store("DAC Coefficients");
    for (unsigned i = 0; i < 2 * count; ++i) {
      eeprom.Write(word_at(i), dacBaseAddress + i);
      log.Line(word_at(i));
    }
  }
  // As written, not as a read of the codes would make them plausible.
  bool held = true;
  for (unsigned i = 0; i < 2 * count; ++i) held &= eeprom.Read(dacBaseAddress + i) == word_at(i);
  return held;
}

float PacedBoardCal::ReadReferenceVoltage(unsigned index) {
  return eeprom.ReadReference(refBaseAddress, index);
}

// Not through ReadReferenceVoltage, which some models point elsewhere.
float PacedBoardCal::WriteReferenceVoltage(unsigned index, float volts) {
  eeprom.WriteReference(refBaseAddress, index, volts);
  return eeprom.ReadReference(refBaseAddress, index);
}

std::int32_t PacedBoardCal::RunStep(unsigned place, const std::function<std::int32_t()>& searches) {
  abandoned_ = false;
  abandoned_for_ = kDidNotConverge;
  taken_references_.fill(std::numeric_limits<float>::quiet_NaN());
  const std::int32_t reason = searches();
  if (abandoned_) return ADFailure(abandoned_for_, place);
  return reason == kCalOk ? kCalOk : ADFailure(reason, place);
}

std::int32_t PacedBoardCal::Reason(std::uint8_t code, const EndReasons& ends) const {
  if (abandoned_) return abandoned_for_;
  if (code >= kTopCode - ends.margin) return ends.at_top;
  return code <= kBottomCode + ends.margin ? ends.at_bottom : kCalOk;
}

float PacedBoardCal::Reference(unsigned index) {
  const float volts = ReadReferenceVoltage(index);
  if (abandoned_ || IsPlausibleReference(index, volts)) {
    if (index < taken_references_.size()) taken_references_[index] = volts;
    return static_cast<float>(Finite(volts));
  }
  lout(kLogFailure) << mark << "FAILURE: stored reference " << index << " = " << volts
                    << " V is implausible." << mark;
  abandoned_ = true;
  abandoned_for_ = kImplausibleReference;
  return std::numeric_limits<float>::quiet_NaN();
}

float PacedBoardCal::TakenReference(unsigned index) const {
  return index < taken_references_.size() ? taken_references_[index]
                                          : std::numeric_limits<float>::quiet_NaN();
}

double PacedBoardCal::Finite(double value) {
  if (!std::isfinite(value)) abandoned_ = true;
  return value;
}

std::int32_t PacedBoardCal::Whole(double value) {
  const std::optional<std::int32_t> whole = WholePart(value);
  if (!whole) abandoned_ = true;
  return whole.value_or(0);
}
