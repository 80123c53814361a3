/*
 * Calibrates the inputs and outputs of a board by running trim searches in a fixed order. DoADCal
 * takes an input range through its bipolar and then its unipolar searches. DoDACCal rereads the
 * input coefficients first, because the board's own input measures the output, and leaves the rest
 * to CalibrateOutput. Range and polarity are shared state that fixes the gain code and the
 * coefficient entry, so they are selected before anything is searched.
 */
#include "pci_auto/jovark/jovark_ke.h"

#include "device_interface/log_stream.h"

using Self = dqCalJovarkKe;

dqCalJovarkKe::dqCalJovarkKe(dqBoard* pci_board, dqPCIAddressHelper* addresses,
                             DQDelay* shared_delay)
    : JovarkBoardCal(pci_board, addresses, shared_delay, /*adc_address=*/78, /*adc_count=*/16,
                     /*adc_stride=*/1),
      adcTrims(MakeTrimChip<dqPCIDAC8800XY>(kInputChipSelect, kSourceEnable)) {
  lastRange = kLastInputRange;
  ResetConverters();
  devHelper->Outw(daq::kHardwareConfig, 0x2000);
  ResetPacer();
  ReadADCCoefficients();
  ReadDACCoefficients();
  ReadReferenceVoltages();
}

std::int32_t dqCalJovarkKe::DoADCal(unsigned range) {
  if (range > kLastInputRange) return ADFailure(kDidNotConverge, range);
  return RunStep(range, [this, range] {
    return InTurn({&Self::CalibrateBipolar, &Self::CalibrateUnipolar}, range);
  });
}

std::int32_t dqCalJovarkKe::CalibrateBipolar(unsigned range) {
  SelectInputRange(range, /*unipolar_range=*/false);
  if (range == 0) return kCalOk;
  // A coarse trim may stand at its end as long as the fine one can do the rest.
  CalBipADCoarseOffset(0);
  CalBipADCoarseGain(0);
  // Offset and gain disturb each other, so the fine trims alternate; passes 0, 1 and 2 narrow the
  // tolerance to 2, 1 and 0.5 counts.
  return InPasses(3, {&Self::CalBipADFineOffset, &Self::CalBipADFineGain});
}

std::int32_t dqCalJovarkKe::CalibrateUnipolar(unsigned range) {
  SelectInputRange(range, /*unipolar_range=*/true);
  if (range < firstRange || range == kLastInputRange) return kCalOk;
  // Gain goes first here, as TrimToSpread measures a difference from which an offset cancels out.
  // Unlike the bipolar case, a coarse failure ends the range.
  const std::int32_t reason = InPasses(2, {&Self::CalUniADCoarseGain, &Self::CalUniADCoarseOffset});
  if (reason != kCalOk) return reason;
  return InPasses(4, {&Self::CalUniADFineGain, &Self::CalUniADFineOffset});
}

std::int32_t dqCalJovarkKe::DoDACCal(unsigned channel, unsigned range) {
  if (channel >= kOutputs || range >= kOutputRanges) {
    return DACFailure(kDidNotConverge, channel, range);
  }
  ReadADCCoefficients();
  return CalibrateOutput(channel, range, IsUnipolarOutput(range) ? MatchingInputRange(range) : 0);
}

std::int32_t dqCalJovarkKe::CalibrateOutput(unsigned channel, unsigned range,
                                            unsigned input_range) {
  // Has to come first, because the list below reads `unipolar` when it runs. Its pointers name
  // virtual methods, so a derived class's searches run in this same order.
  SelectOutput(channel, range, input_range);
  return RunStep(OutputPlace(channel, range), [this] {
    return InTurn({&Self::CalDACCoarseGain,
                   unipolar ? &Self::CalUniDACCoarseOffset : &Self::CalBipDACCoarseOffset,
                   &Self::CalDACFineGain,
                   unipolar ? &Self::CalUniDACFineOffset : &Self::CalBipDACFineOffset});
  });
}

double dqCalJovarkKe::ReadADC(unsigned /*samples*/) {
  return Acquire({.samples = 2000,
                  .rate = rate,
                  .hardware_config = 0xA000,
                  .memory_size = kMemorySize,
                  .start_bits = 0x2000,
                  .active_bit = 0x4});
}

void dqCalJovarkKe::ArmAcquisition(const Acquisition& acquisition) {
  // Both writes to control 1 carry this word, so the last one adds only kGateOpen, once the pacing
  // is set and control 0 is armed.
  const std::uint32_t stopped = acquisition.start_bits | daq::kStopped;
  ClearAcquisition(acquisition, daq::kStopped);
  WriteRegisters({{daq::kControl0, daq::kSoftwareTriggered}, {daq::kControl1, stopped}},
                 kRegisterWait);
  WritePacing(acquisition);
  WriteRegisters({{daq::kControl0, daq::kArmed}}, 100 * kMs);
  WriteRegisters({{daq::kControl1, stopped | daq::kGateOpen}}, 10 * kMs);
}

void dqCalJovarkKe::WriteADControl() { LoadQueue(ADControlWord(unipolar, GainCode())); }

const char* dqCalJovarkKe::ADRangeName(unsigned range) const {
  // Bipolar index 4 has gain code 3, a gain of 8, which cuts the 10 V span to 1.25 V, or 0.625 V
  // either side of zero.
  return range == kLastInputRange ? "0.625 Volt" : JovarkBoardCal::ADRangeName(range);
}

std::uint16_t dqCalJovarkKe::ReadADCWord(std::uint32_t address) {
  const std::uint16_t word = PlausibleCodes(eeprom.Read(address));
  lout(kLogMemory) << word << endl;
  return word;
}

void dqCalJovarkKe::LoadADCTrims(unsigned range) {
  if (range > kLastInputRange) return;
  ReadADCCoefficients();
  // Entry() below is computed from adRange, so the range is set before it.
  SetADRange(range);
  adcTrims->dataPattern = kTrimDataPattern;
  LoadInputTrims(*adcTrims, kInputChannels, Entry());
}

void dqCalJovarkKe::LoadDACTrims(unsigned range) {
  ReadDACCoefficients();
  JovarkBoardCal::LoadDACTrims(range);
}
