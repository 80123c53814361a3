/*
 * Runs the calibration that the boards of this family share, and leaves the searches themselves to
 * virtual methods. A pass selects range, polarity and source, then calls the derived class's
 * searches, which use the probes, slope measurements and StepSearch builders from here. Step joins
 * a failure's reason to its place and turns an NVRAM failure into kStoreFailed. The codes live in
 * adcCells and dacCells, and the two methods that calibrate everything store them once all steps
 * have succeeded. Much state is shared: unipolar, calCode, dacChannel and dacRangeBits must be set
 * before a search runs.
 */
#include "pci_auto/glumar/glumar_engine.h"

#include <cmath>
#include <memory>
#include <utility>

#include "pci_auto/engine/all_or_nothing.h"
#include "pci_auto/engine/glumar_registers.h"

namespace {

constexpr unsigned kRanges = 4;
constexpr unsigned kOutputs = 2;
constexpr unsigned kFirstUnipolarOutputRange = 2;
constexpr unsigned kFirstOutputSource = 6;
constexpr int kAttempts = 3;

// The NVRAM.
constexpr std::uint32_t kReferenceAddress = 128;
constexpr std::uint32_t kInputAddress = 188;
// The blocks must not overlap: 24 input cells from 188 end at 211, and 32 output cells from 220
// end at 251.
constexpr std::uint32_t kOutputAddress = 220;
constexpr unsigned kReferenceCells = 5 * sizeof(float);
constexpr unsigned kTrimsPerInputRange = 3;
constexpr unsigned kTrimsPerOutputRange = 4;

// The trim DAC's channels, by output and OutputTrim.
constexpr std::uint8_t kOutputTrimChannels[kOutputs][kTrimsPerOutputRange] = {{1, 2, 0, 6},
                                                                              {5, 3, 4, 7}};

// The digital ports, at base address 3.
constexpr std::uint32_t kFirstPort = 4;
constexpr std::uint32_t kPortControl = 7;
constexpr unsigned kPortBits = 24;

// Cells run by channel, then range, then trim: channel 1, range 2, trim 3 is (1 * 4 + 2) * 4 + 3 =
// 27.
constexpr unsigned OutputCell(unsigned channel, unsigned range, unsigned trim) {
  return (channel * kRanges + range) * kTrimsPerOutputRange + trim;
}

}  // namespace

// The cells have to be made before the three reads at the end can fill them, and making them needs
// the addresses and counts set above.
GlumarEngine::GlumarEngine(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay)
    : dqPCIBoardCal(pci_board, addresses, shared_delay), trim_dac_(CreateHelper()) {
  adcCoeffCount = 2 * kRanges * kTrimsPerInputRange;
  dacCoeffCount = kOutputs * kRanges * kTrimsPerOutputRange;
  ioDelay = 1;
  dacDelay = 5 * DQDelay::kUnitsPerMs;
  refBaseAddress = kReferenceAddress;
  adcBaseAddress = kInputAddress;
  dacBaseAddress = kOutputAddress;
  refCells = MakeCells(refBaseAddress, kReferenceCells);
  adcCells = MakeCells(adcBaseAddress, adcCoeffCount);
  dacCells = MakeCells(dacBaseAddress, dacCoeffCount);
  dqPCIBoardCal::ReadADCCoefficients();
  dqPCIBoardCal::ReadDACCoefficients();
  dqPCIBoardCal::ReadReferenceVoltages();
}

// Called from the constructor's initialiser list, because trim_dac_ needs the helper. devHelper
// owns it; the returned pointer is just borrowed.
dqCalDevHelper* GlumarEngine::CreateHelper() {
  devHelper = std::make_unique<dqICCalDevHelper>(board, BADR[1] + glumar::kTrimRegister, delay);
  return devHelper.get();
}

// The bipolar pass goes first, since a unipolar search may start from the bipolar codes. The
// results stay in the cells; nothing is stored here.
std::int32_t GlumarEngine::DoADCal(unsigned range) {
  if (range >= kRanges) return ADFailure(kDidNotConverge, range);
  return Step(ADFailure(0, range), [&] {
    const std::int32_t reason = RunBipolarPass(range).reason;
    return reason != kCalOk ? reason : RunUnipolarPass(range).reason;
  });
}

// Starts from default codes and takes the bipolar pass of every range before the first unipolar
// one. A failure returns before the store at the end.
std::int32_t GlumarEngine::CalibrateAllAD() {
  for (unsigned cell = 0; cell < adcCells.size(); ++cell) {
    adcCells[cell].value = DefaultADCode(cell);
  }
  int iteration = 0;  // The unipolar passes are logged with that of the last bipolar one.
  for (const bool unipolar_pass : {false, true}) {
    for (unsigned range = 0; range < kRanges; ++range) {
      const std::int32_t result = Step(ADFailure(0, range), [&] {
        const PassEnd end = unipolar_pass ? RunUnipolarPass(range) : RunBipolarPass(range);
        if (!unipolar_pass) iteration = end.iteration;
        if (end.reason != kCalOk) LogFailedSearch(end.search, iteration);
        return end.reason;
      });
      if (result != kCalOk) return result;
    }
  }
  return StoreResult(StoreADCCoefficients());
}

// Sources 6 and 7 feed outputs 0 and 1 back to the input. The fields are set before the control
// words are written, and TrimOutput relies on them to find its cells and channels.
std::int32_t GlumarEngine::DoDACCal(unsigned channel, unsigned range) {
  if (channel >= kOutputs || range >= kRanges) return DACFailure(kDidNotConverge, channel, range);
  return Step(DACFailure(0, channel, range), [&] {
    dacControlFlag = 1;
    dacChannel = channel;
    dacRangeBits = range;
    unipolar = range >= kFirstUnipolarOutputRange;
    SetADRange(DACGainADRange(range));
    calCode = kFirstOutputSource + channel;
    WriteADControl();
    WriteDACControl();
    return TrimOutput();
  });
}

// Both outputs finish ranges 0 and 1 before either starts on 2 and 3, the unipolar ones.
std::int32_t GlumarEngine::CalibrateAllDAC() {
  for (dqPCICalCoeff& cell : dacCells) cell.value = kMidScale;
  for (const unsigned first : {0u, kFirstUnipolarOutputRange}) {
    for (unsigned channel = 0; channel < kOutputs; ++channel) {
      for (const unsigned range : {first, first + 1}) {
        if (const std::int32_t result = DoDACCal(channel, range); result != kCalOk) return result;
      }
    }
  }
  return StoreResult(StoreDACCoefficients());
}

// The reason and the place are joined by OR, so they must occupy different bits. Success returns
// plain kCalOk, without the place.
std::int32_t GlumarEngine::Step(std::int32_t place, const std::function<std::int32_t()>& searches) {
  std::int32_t reason = nvram.failed() ? kStoreFailed : searches();
  // The searches read references and codes as they go, and may have been given zeros.
  if (nvram.failed()) reason = kStoreFailed;
  return reason != kCalOk ? reason | place : kCalOk;
}

void GlumarEngine::SelectInputRange(unsigned range, bool unipolar_range) {
  unipolar = unipolar_range;
  adFirstChannel = adLastChannel = 0;
  SetADRange(range);
  calCode = RangeCalSource(range);
  WriteADControl();
}

// Reasons above kTryAgain are failures and end the pass at once. When the third attempt still asks
// for another, the result is accepted as kCalOk. On success the iteration is the number of
// attempts made, on failure the index of the failing one.
GlumarEngine::PassEnd GlumarEngine::RunBipolarPass(unsigned range) {
  SelectInputRange(range, false);
  const InputCodes codes = CodesOfRange(range, false);
  int attempt = 0;
  for (std::int32_t reason = kTryAgain; reason == kTryAgain && attempt < kAttempts; ++attempt) {
    reason = CalBipolarADOffset(codes, attempt > 0);
    if (reason > kTryAgain) return {reason, "CalBipolarADOffset", attempt};
    reason = CalBipolarADGain(codes, attempt > 0);
    if (reason > kTryAgain) return {reason, "CalBipolarADGain", attempt};
  }
  return {kCalOk, "CalBipolarADGain", attempt};
}

// The gain comes first here, because it is measured with the offset raised clear of code 0.
GlumarEngine::PassEnd GlumarEngine::RunUnipolarPass(unsigned range) {
  SelectInputRange(range, true);
  const InputCodes codes = CodesOfRange(range, true);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::int32_t reason = CalUnipolarADGain(codes, attempt > 0);
    if (reason != kCalOk) return {reason, "CalUnipolarADGain", attempt};
    reason = CalUnipolarADOffset(codes, attempt > 0);
    if (reason != kTryAgain) return {reason, "CalUnipolarADOffset", attempt};
  }
  // A gain that is slightly off is put up with, but not an offset trim that has run out.
  return {OffsetReason(codes), "CalUnipolarADOffset", kAttempts};
}

// Bits 0 to 23 are spread over three 8-bit ports: bit 13 goes to port register 4 + 1 = 5, shifted
// left by 5. Higher bits are ignored.
void GlumarEngine::WritePortBit(int /*ignored*/, unsigned bit, unsigned value) {
  if (bit >= kPortBits) return;
  board->Routw(BADR[3] + kPortControl, 0);
  board->Rout(BADR[3] + kFirstPort + bit / 8, static_cast<std::uint8_t>(value << bit % 8));
}

// Takes the bipolar or unipolar codes according to the current value of unipolar, so the caller
// must have set that first.
void GlumarEngine::LoadADCTrims(unsigned range) {
  if (range >= kRanges) return;
  ReadADCCoefficients();
  SetADRange(range);
  WriteInputTrims(CodesOfRange(range, unipolar != 0));
}

void GlumarEngine::LoadDACTrims(unsigned range) {
  if (range >= kRanges) return;
  ReadDACCoefficients();
  dacRangeBits = range;
  for (unsigned channel = 0; channel < kOutputs; ++channel) {
    for (const OutputTrim trim : {kCoarseGain, kCoarseOffset, kFineGain, kFineOffset}) {
      trim_dac_.Write(kOutputTrimChannels[channel][trim],
                      OutputTrimToLoad(trim, dacCells[OutputCell(channel, range, trim)].value));
    }
  }
}

bool GlumarEngine::ApplyADCUpdate() {
  return AllOrNothing(adcCells, [this] { return dqPCIBoardCal::ApplyADCUpdate(); });
}

bool GlumarEngine::ApplyDACUpdate() {
  return AllOrNothing(dacCells, [this] { return dqPCIBoardCal::ApplyDACUpdate(); });
}

// Just records the source in the device object. Callers follow it with a write through that device
// before they take a reading.
void GlumarEngine::SelectSource(dqPCICalMechanism& device, unsigned source) {
  device.selectHigh = 1;
  device.selectLow = source;
}

// The top code is tested first, so a coarse code of 0 with a fine code of 255 counts as the
// maximum.
std::int32_t GlumarEngine::OffsetReason(InputCodes codes) {
  if (codes.coarse == kTopCode || codes.fine == kTopCode) return kMaxBipolarOffset;
  return codes.coarse == 0 || codes.fine == 0 ? kMinBipolarOffset : kCalOk;
}

// The unipolar codes follow those of all four bipolar ranges: unipolar range 2 starts at cell (2 +
// 4) * 3 = 18.
GlumarEngine::InputCodes GlumarEngine::CodesOfRange(unsigned range, bool unipolar_range) {
  const unsigned first = (range + (unipolar_range ? kRanges : 0)) * kTrimsPerInputRange;
  return {adcCells[first].value, adcCells[first + 1].value, adcCells[first + 2].value};
}

bool GlumarEngine::GainProbe::Usable() const { return std::isfinite(volts) && volts != 0; }

// Doubling the volts lets one target slope serve both polarities. With a 5 V reference, ground and
// a gain of 1, a bipolar probe is 5 and a unipolar one 10; at 3276.8 counts per volt they expect
// differences of 16384 and 32768.
GlumarEngine::GainProbe GlumarEngine::ProbeAgainst(unsigned low_source, float high_volts,
                                                   float low_volts) const {
  // A unipolar range has twice the counts per volt.
  return {low_source, (double{high_volts} - low_volts) * (unipolar != 0 ? 2 : 1) * RangeGain()};
}

double GlumarEngine::ReadSource(dqPCICalMechanism& pot, unsigned source, std::uint8_t gain_code) {
  SelectSource(pot, source);
  pot.WriteTrim(kGainWiper, gain_code);
  return Reading();
}

// Taking the difference of two readings cancels an offset common to both. The pot is left on the
// low source with this gain code.
double GlumarEngine::MeasureSlope(dqPCICalMechanism& pot, const GainProbe& probe,
                                  std::uint8_t gain_code) {
  const double high = ReadSource(pot, calCode, gain_code);
  const double low = ReadSource(pot, probe.low_source, gain_code);
  return (high - low) / probe.volts;
}

std::uint8_t GlumarEngine::EstimateStart(const std::function<double(unsigned)>& measure, int first,
                                         int second, double target) {
  const TrimPoint other{first, measure(first)};
  const TrimPoint from{second, measure(second)};
  return static_cast<std::uint8_t>(EstimateCode(from, other, target));
}

std::uint8_t& GlumarEngine::OutputCode(OutputTrim trim) {
  return dacCells[OutputCell(dacChannel, dacRangeBits, trim)].value;
}

void GlumarEngine::WriteOutputTrim(OutputTrim trim, std::uint8_t code) {
  trim_dac_.Write(kOutputTrimChannels[dacChannel][trim], code);
}

// Measures the ideal span over the actual one, so a span that is too small gives more than 1:
// 57344 / 57000 is about 1.006. The lambda copies its arguments because it outlives this call.
StepSearch GlumarEngine::SpanSearch(OutputTrim trim, std::uint16_t low_code,
                                    std::uint16_t high_code, double tolerance) {
  const auto measure = [=, this](unsigned code) {
    WriteOutputTrim(trim, code);
    WriteDAC(low_code);
    const double low = Reading();
    WriteDAC(high_code);
    const double high = Reading();
    return (high_code - low_code) / DACSpan(high, low);
  };
  return {measure, Window::Around(1.0, tolerance), Sense::kRaises};
}

// Measures whatever the output is driving, so the caller must have written the output code and
// selected the range.
StepSearch GlumarEngine::OffsetSearch(OutputTrim trim, Window window) {
  const auto measure = [=, this](unsigned code) {
    WriteOutputTrim(trim, code);
    return Reading();
  };
  return {measure, window, Sense::kLowers};
}

SearchEnd GlumarEngine::OnBipolarRange(const std::function<void()>& choose_range,
                                       const std::function<SearchEnd()>& search) {
  const std::uint8_t range = ADRange();
  // Polarity is 0 while the range is chosen, so that LoadADCTrims picks bipolar codes and the
  // control word is bipolar. It is restored before the search, whose code may depend on the
  // output's own polarity.
  const std::uint8_t polarity = std::exchange(unipolar, 0);
  choose_range();
  WriteADControl();
  unipolar = polarity;
  const SearchEnd end = search();
  // Restores the range and the control word, but not the input trims that choose_range may have
  // loaded.
  SetADRange(range);
  WriteADControl();
  return end;
}

// The clear must come before the data, with a pause between them. The longer wait at the end lets
// the output settle before the caller reads it.
void GlumarEngine::WriteChosenOutput(
    std::uint16_t code, const std::function<void(std::uint32_t, std::uint16_t)>& write) {
  write(BADR[4] + glumar::kDACClear, 0);
  delay->Delay(ioDelay);
  write(BADR[4] + glumar::kDACData, code);
  delay->Delay(dacDelay);
}
