/*
 * Calibrates the offset and gain trims of one input channel and range at a time, and keeps the
 * codes in a table that is read from and stored to the EEPROM. DoADChannelCal alternates an offset
 * and a gain search over passes of narrowing tolerance. Each search takes a target from
 * TargetCount, and Walk steps the code towards it through Try, which sets a trim DAC and averages
 * a scan. These methods act on channel_, ADRange() and calCode, so all three must be set before a
 * search. No found code reaches the EEPROM until StoreADCCoefficients runs.
 */
#include "pci_auto/glumar_g/glumar_g_engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

#include "device_interface/log_stream.h"
#include "pci_auto/engine/memory_log.h"
#include "pci_auto/engine/step_search.h"

namespace {

// The A/D registers, as offsets from base address 2, and their bits.
constexpr std::uint32_t kStatus = 0x00;
constexpr std::uint32_t kHardwareConfig = 0x02;
constexpr std::uint32_t kFifoSize = 0x04;
constexpr std::uint32_t kADControl = 0x10;
constexpr std::uint32_t kChannelControl = 0x12;
constexpr std::uint32_t kIntervalLow = 0x16;
constexpr std::uint32_t kIntervalHigh = 0x18;
constexpr std::uint32_t kCountLow = 0x1E;
constexpr std::uint32_t kCountHigh = 0x20;
constexpr std::uint32_t kStart = 0x22;
constexpr std::uint32_t kFifoClear = 0x2A;

constexpr std::uint16_t kBusy = 0x0004;
constexpr std::uint16_t kCountedScan = 0x5015;
constexpr std::uint16_t kScanEnable = 0x8000;
constexpr std::uint16_t kGateOpen = 0x0040;
constexpr std::uint16_t kStartScan = 0x0400;
constexpr std::uint32_t kDataWindow = 0x200;  // From base address 3. A word holds two samples.
// Bounds the wait in ReadADC: a scan of 250 samples is polled at most 25,000 times.
constexpr unsigned kPollsPerSample = 100;

// The two-wire bus.
constexpr std::uint8_t kFirstTrimDac = 0x18;
constexpr std::uint8_t kSecondTrimDac = 0x1A;
constexpr std::uint8_t kCalControl = 0x40;
constexpr std::uint32_t kCalEnable = 4;
constexpr std::uint32_t kGroundSource = 3;  // Sources 1 and 2 are the references.

// EEPROM words.
constexpr std::uint32_t kFirstReferenceWord = 48;
constexpr std::uint32_t kFirstCoefficientWord = 78;
// 4.3747296 V and 0.6256530 V.
constexpr float kNominalReferences[] = {std::bit_cast<float>(0x408BFDC9u),
                                        std::bit_cast<float>(0x3F202ACBu)};

constexpr const char* kRangeNames[] = {"5 Volt", "1 Volt"};
constexpr double kRangeGains[] = {1, 5};
constexpr double kVoltsPerCount = 10.0 / 4096;
constexpr double kMidScale = 2048;

constexpr unsigned kTopCode = 1023;
constexpr unsigned kStartMargin = 32;
constexpr unsigned kGainProbeCodes[] = {472, 552};
constexpr StepLimit kStepLimit = StepLimit::AcceptAfter(2 * kTopCode - 1);

// In counts. Each pass narrows them, since either trim moves the other's reading.
constexpr struct {
  // A reading averages 250 samples, so it moves in steps of 1/250 count and a tolerance below one
  // count still means something.
  double offset;
  double gain;
} kTolerances[] = {{16, 16}, {1, 1}, {0.25, 0.125}};

// Keeps a start within 32 to 991, which leaves room to step either way. The parameter is signed
// and wide, so an estimate below 0 is clamped to 32 before it becomes unsigned.
unsigned ClampStart(std::int64_t code) {
  return std::clamp<std::int64_t>(code, kStartMargin, kTopCode - kStartMargin);
}

}  // namespace

dqCalGlumarGn::dqCalGlumarGn(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                             DQDelay* shared_delay)
    : dqPCIBoardCal(pci_board, addresses, shared_delay),
      registers_(0, shared_delay),
      bus_(&registers_, BADR[0] + kPlxControlRegister),
      eeprom_(&registers_, BADR[0] + kPlxControlRegister),
      trim_dacs_{dqAD5315(kFirstTrimDac, &bus_), dqAD5315(kSecondTrimDac, &bus_)} {
  // Must stay even, because ReadADC fetches samples in pairs.
  sampleCount = 250;
  adcCoeffCount = coefficients_.size();
  lastRange = kRanges - 1;
  refBaseAddress = kFirstReferenceWord;
  adcBaseAddress = kFirstCoefficientWord;

  // Needs refBaseAddress, and comes before ReadReferenceVoltages so that the base class reads the
  // seeded values.
  SeedMissingReferences();
  dqCalGlumarGn::ReadADCCoefficients();
  dqPCIBoardCal::ReadDACCoefficients();
  dqPCIBoardCal::ReadReferenceVoltages();
}

void dqCalGlumarGn::SeedMissingReferences() {
  for (unsigned range = 0; range < kRanges; ++range) {
    const float volts = eeprom_.ReadReference(refBaseAddress, range + 1);
    // Words of all ones form a NaN, which the finite test catches; zero and negative values are
    // replaced too. Reference 1 belongs to range 0 and reference 2 to range 1.
    if (std::isfinite(volts) && volts > 0) continue;
    eeprom_.WriteReference(refBaseAddress, range + 1, kNominalReferences[range]);
  }
}

std::int32_t dqCalGlumarGn::DoADChannelCal(unsigned channel, unsigned range) {
  if (channel >= kChannels || range >= kRanges) return ADFailure(kDidNotConverge, range);
  channel_ = channel;
  // The range comes before any source, since WriteADControl puts channel and range into the same
  // byte as the source.
  SetADRange(range);
  for (unsigned pass = 0; pass < std::size(kTolerances); ++pass) {
    SelectSource(kGroundSource);
    // A nonzero reason ends the calibration at once, so the gain is not searched after a failed
    // offset.
    if (const std::int32_t reason = CalBipADCOffset(pass)) return ADFailure(reason, range);
    SelectSource(range + 1);
    if (const std::int32_t reason = CalBipADCGain(pass)) return ADFailure(reason, range);
  }
  return kCalOk;
}

std::int32_t dqCalGlumarGn::CalBipADCOffset(unsigned pass) {
  const TabIt scope = EnterSearch("dqCalGlumarGn::CalBipADCOffset");
  WriteADControl();
  const double target = TargetCount(0);

  std::int64_t estimate = Coefficient(kOffset);
  if (pass == 0) {
    // Read in a statement of its own, so that code 0 is certainly measured before the top code;
    // the order of evaluating call arguments is not fixed.
    const TrimPoint low = Try(kOffset, 0);
    estimate = EstimateCode(low, Try(kOffset, kTopCode), target);
  }
  const unsigned start = ClampStart(estimate);
  lout(kLogStep) << "Initial OffsetCode=" << start << endl;

  const SearchEnd end = Walk(kOffset, start, Window::Around(target, kTolerances[pass].offset),
                             [target](unsigned code, double reading) {
                               lout(kLogStep)
                                   << "adTarget=" << target << "   adCount=" << reading << endl
                                   << "OffsetCode=" << code << endl
                                   << endl;
                             });
  return end.Reason(kMaxBipolarOffset, kMinBipolarOffset);
}

std::int32_t dqCalGlumarGn::CalBipADCGain(unsigned pass) {
  const TabIt scope = EnterSearch("dqCalGlumarGn::CalBipADCGain");
  WriteADControl();
  // DoADChannelCal has set calCode to range + 1, which is both the source now connected and the
  // index of its stored voltage.
  const float reference = ReadReferenceVoltage(calCode);
  // Without a finite voltage there is no target to search for.
  if (!std::isfinite(reference)) return kDidNotConverge;
  const double target = TargetCount(reference);

  // Later passes start from the code that the pass before left in the table; only the first pass
  // probes for an estimate.
  std::int64_t estimate = Coefficient(kGain);
  if (pass == 0) {
    WriteADControl();
    const TrimPoint low = Try(kGain, kGainProbeCodes[0]);
    WriteADControl();
    estimate = EstimateCode(low, Try(kGain, kGainProbeCodes[1]), target);
  }
  WriteADControl();
  const unsigned start = ClampStart(estimate);
  lout(kLogStep) << "Initial gainCode = " << start << endl;

  const SearchEnd end = Walk(kGain, start, Window::Around(target, kTolerances[pass].gain),
                             [target](unsigned code, double /*reading*/) {
                               lout(kLogStep)
                                   << "adTarget=" << target << "   gainCode=" << code << endl
                                   << "gainCode=" << code << endl
                                   << endl;
                             });
  lout(kLogStep) << "Final gainCode = " << end.code << endl;
  return end.Reason(kMaxBipolarGain, kMinBipolarGain);
}

SearchEnd dqCalGlumarGn::Walk(Trim trim, unsigned start, Window window,
                              const std::function<void(unsigned, double)>& log_step) {
  // Each step of the search sets the trim, takes a full averaged reading and logs it.
  // Sense::kRaises tells the search that a higher code raises the reading, which must hold for
  // both trims.
  const auto measure = [&](unsigned code) {
    const double reading = Try(trim, code).reading;
    log_step(code, reading);
    return reading;
  };
  const SearchEnd end =
      StepSearch{measure, window, Sense::kRaises, kTopCode, kStepLimit}.From(start);
  // The next pass starts from this code, and StoreADCCoefficients writes it.
  Coefficient(trim) = end.code;
  return end;
}

// The nearest whole count.
double dqCalGlumarGn::TargetCount(double volts) const {
  // Mid-scale 2048 stands for 0 V. The 5 Volt range at 4.3747296 V gives 3839.89, and the 1 Volt
  // range at 0.6256530 V, with its gain of 5, gives 3329.34.
  const double count = kRangeGains[ADRange()] * volts / kVoltsPerCount + kMidScale;
  // Adds half a count before truncating, so these become 3840 and 3329.
  return Truncate((count * 10 + 5) / 10);
}

void dqCalGlumarGn::SelectSource(std::uint32_t source) {
  // Kept because the searches write the control byte again from it.
  calCode = source;
  WriteADControl();
}

// The low four bits switch a channel each to the 5 V range.
void dqCalGlumarGn::WriteADControl() {
  // Ground on channel 2 in the 5 Volt range gives (3 | 4) << 4 | 1 << 2 = 0x74; in the 1 Volt
  // range the low bits are 0, giving 0x70.
  const auto control =
      static_cast<std::uint8_t>((calCode | kCalEnable) << 4 | (ADRange() == 0 ? 1 << channel_ : 0));
  bus_.Write(kCalControl, &control, 1);
}

// A chip's DACs A and B are the offset and gain of its even channel, C and D those of its odd one.
TrimPoint dqCalGlumarGn::Try(Trim trim, unsigned code) {
  // The gain of channel 3 is DAC 3 of the second chip, selected by the mask 1 << 3 = 8.
  const unsigned dac = channel_ % 2 * 2 + (trim == kGain ? 1 : 0);
  trim_dacs_[channel_ / 2].Write(1 << dac, code);
  return {static_cast<int>(code), ReadADC(sampleCount)};
}

std::uint16_t& dqCalGlumarGn::Coefficient(Trim trim) {
  // Offset of channel 2, range 1: (2 * 2 + 1) * 2 + 1 = 11, of 16 entries numbered from 0.
  return coefficients_[(channel_ * kRanges + ADRange()) * kTrims + trim];
}

double dqCalGlumarGn::ReadADC(unsigned samples) {
  StartScan(samples);
  // Leaves as soon as the busy bit clears. Running out of polls is not reported to the caller.
  for (unsigned polls = 0; polls < samples * kPollsPerSample; ++polls) {
    if ((registers_.Inw(BADR[2] + kStatus) & kBusy) == 0) break;
    registers_.Delay(1);
  }

  double sum = 0;
  // 250 samples take 125 reads, each adding the upper and lower halves of a word.
  for (unsigned i = 0; i < samples / 2; ++i) {
    const std::uint32_t pair = registers_.Indw(BADR[3] + kDataWindow);
    sum += (pair >> 16) + (pair & 0xFFFF);
    registers_.Delay(2);
  }

  // Stops the converter, closes the gate and clears the FIFO, so the next scan starts from an idle
  // state.
  WriteADRegister(kADControl, 0);
  WriteADRegister(kChannelControl, 0, 10);
  WriteADRegister(kFifoClear, 0);
  return sum / samples;
}

void dqCalGlumarGn::StartScan(unsigned samples) {
  // The same channel fills both fields, so one input is scanned: channel 2 gives (8 | 2) << 8 =
  // 0xA00.
  const std::uint32_t first_and_last_channel = (channel_ << 2 | channel_) << 8;
  WriteADRegister(kChannelControl, first_and_last_channel);
  WriteADRegister(kADControl, 0);
  WriteADRegister(kHardwareConfig, 1);
  WriteADRegister(kFifoSize, 0x7F, 10);
  WriteADRegister(kFifoClear, 0, 10);
  WriteADRegister(kADControl, kCountedScan, 10);
  // The register takes one less than the number of samples, 249 for 250. The high part is written
  // as 0, so the count must fit in 16 bits.
  WriteADRegister(kCountLow, samples - 1);
  WriteADRegister(kCountHigh, 0, 10);
  WriteADRegister(kIntervalLow, 0);
  WriteADRegister(kIntervalHigh, 0, 10);
  // The scan is enabled only once count and interval are set; the gate and the start follow, each
  // with its own wait.
  WriteADRegister(kADControl, kCountedScan | kScanEnable, 10 * DQDelay::kUnitsPerMs);
  WriteADRegister(kChannelControl, first_and_last_channel | kGateOpen, DQDelay::kUnitsPerMs);
  WriteADRegister(kStart, kStartScan, DQDelay::kUnitsPerMs);
}

void dqCalGlumarGn::WriteADRegister(std::uint32_t offset, std::uint32_t value, std::uint32_t wait) {
  registers_.Outw(BADR[2] + offset, value);
  if (wait > 0) registers_.Delay(wait);
}

const char* dqCalGlumarGn::ADRangeName(unsigned range) const {
  return range < kRanges ? kRangeNames[range] : "";
}

void dqCalGlumarGn::LoadADCTrims(unsigned range) {
  // Replaces the table with the EEPROM's codes, so codes found but not stored are lost.
  ReadADCCoefficients();
  SetADRange(range);
}

bool dqCalGlumarGn::ApplyADCUpdate() {
  return AllOrNothing(coefficients_, [this] { return dqPCIBoardCal::ApplyADCUpdate(); });
}

void dqCalGlumarGn::SetADCoefficient(unsigned index, std::uint16_t value) {
  // An index past the 16 entries is ignored.
  if (index < coefficients_.size()) coefficients_[index] = value;
}

void dqCalGlumarGn::ReadADCCoefficients() {
  const auto log = MemoryLog::Read("ADC Coefficients");
  std::uint32_t address = adcBaseAddress;
  for (std::uint16_t& code : coefficients_) {
    code = eeprom_.Read(address++);
    log.Line(code);
  }
}

int dqCalGlumarGn::StoreADCCoefficients() {
  {
    const auto log = MemoryLog::Store("ADC Coefficients");
    lout(kLogMemory) << dec;
    for (unsigned i = 0; i < coefficients_.size(); ++i) {
      eeprom_.Write(coefficients_[i], adcBaseAddress + i);
      log.Line(coefficients_[i]);
    }
  }
  // Reads back only after all words are written. One mismatch returns 0, though the words written
  // stay in the EEPROM.
  for (unsigned i = 0; i < coefficients_.size(); ++i) {
    if (eeprom_.Read(adcBaseAddress + i) != coefficients_[i]) return 0;
  }
  return 1;
}

float dqCalGlumarGn::ReadReferenceVoltage(unsigned index) {
  return eeprom_.ReadReference(refBaseAddress, index);
}

float dqCalGlumarGn::WriteReferenceVoltage(unsigned index, float volts) {
  // An index out of range writes nothing. The return value is read from the EEPROM either way, so
  // the caller sees what is stored and not merely what was asked for.
  if (index < refCount) eeprom_.WriteReference(refBaseAddress, index, volts);
  return ReadReferenceVoltage(index);
}
