#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "pci_auto/devices/plx_eeprom.h"
#include "pci_auto/devices/trim_dacs.h"
#include "pci_auto/engine/board_cal.h"
#include "pci_auto/paced/registers.h"
#include "pci_auto/paced/trim_codes.h"
#include "pci_auto/paced/trim_search.h"

// The reasons that a search gives for ending at either end of its trim.
struct EndReasons {
  std::int32_t at_top;
  std::int32_t at_bottom;
  int margin = 0;  // Codes beside each end that count as the end.
};

constexpr EndReasons kBipolarOffsetEnds = {kMaxBipolarOffset, kMinBipolarOffset};
constexpr EndReasons kBipolarGainEnds = {kMaxBipolarGain, kMinBipolarGain};
constexpr EndReasons kUnipolarOffsetEnds = {kMaxUnipolarOffset, kMinUnipolarOffset};
constexpr EndReasons kUnipolarGainEnds = {kMaxUnipolarGain, kMinUnipolarGain};

constexpr EndReasons Swapped(EndReasons ends) { return {ends.at_bottom, ends.at_top, ends.margin}; }

// What the Vemrin and Jovark engines share: registers in memory at base address 2, a converter that
// paces itself through a block of samples, two outputs, and the EEPROM of the PLX bridge.
//
// A step is abandoned when an acquisition does not end, when a number that it needs is not finite,
// or when a stored reference is one that the step cannot take. From then on its readings are NaN
// and do not touch the board, its searches stop, and its result is kDidNotConverge, or
// kImplausibleReference for the reference. The next step starts afresh.
class PacedBoardCal : public dqPCIBoardCal {
 public:
  // Disconnects the calibration source.
  ~PacedBoardCal() override;

  // Both outputs get the code.
  void WriteDAC(std::uint16_t code) override;
  // A short file changes nothing.
  bool ApplyADCUpdate() override;
  bool ApplyDACUpdate() override;
  int StoreADCCoefficients() override;
  // Returns 1 when every word reads back as written, else 0.
  int StoreDACCoefficients() override;
  // Both ignore an index beyond their table. A D/A record takes two values: the coarse gain and
  // offset as high and low byte, then the fine ones.
  void SetADCoefficient(unsigned index, std::uint16_t value) override;
  void SetDACCoefficient(unsigned index, std::uint32_t value) override;
  void ReadADCCoefficients() override;
  void ReadDACCoefficients() override;
  float ReadReferenceVoltage(unsigned index) override;
  float WriteReferenceVoltage(unsigned index, float volts) override;

 protected:
  static constexpr unsigned kOutputs = 2;
  static constexpr std::uint32_t kMs = DQDelay::kUnitsPerMs;
  static constexpr std::uint32_t kRegisterWait = 10;  // 100 microseconds.
  static constexpr std::uint32_t kSourceWait = 5;

  // Where a model keeps its codes, in words of the EEPROM.
  struct MemoryMap {
    std::uint32_t adc_address;
    std::uint32_t adc_count;
    std::uint32_t adc_stride = 1;
    TrimWords adc_words = {};  // For models that have four trims to an input range.
    std::uint32_t dac_address;
    std::uint32_t dac_records;
    TrimWords dac_words;
    bool replaces_implausible_dac_codes = false;
  };

  struct Acquisition {
    std::uint32_t samples;
    std::int32_t rate;
    std::uint16_t hardware_config;
    std::uint16_t memory_size;
    std::uint32_t start_bits = 0;
    std::uint16_t active_bit = 0x200;  // DAQ_ACTIVE, in the status register.
  };

  struct RegisterWrite {
    std::uint32_t offset;
    std::uint32_t value;
  };

  PacedBoardCal(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay,
                const MemoryMap& map);

  // Registers and readings.

  void WriteRegisters(std::initializer_list<RegisterWrite> writes, std::uint32_t wait = 0);
  void ResetConverters();
  void ResetPacer();
  // Makes one range the only entry of the converter's scan queue.
  void LoadQueue(std::uint32_t ad_control);
  // Switches the converter to a bipolar range and its stored trims, and leaves `unipolar` as it is.
  void UseBipolarInput(unsigned range);
  void WriteOutputs(std::uint16_t code);
  double ReadOutputAt(std::uint16_t code, std::uint32_t settle = 0);
  // The mean of a block of conversions, in counts.
  double Acquire(const Acquisition& acquisition);
  // Programs the converter and opens its gate.
  virtual void ArmAcquisition(const Acquisition& acquisition);
  void ClearAcquisition(const Acquisition& acquisition, std::uint16_t control_1);
  void WritePacing(const Acquisition& acquisition);

  // Trim chips.

  template <class Chip>
  std::unique_ptr<Chip> MakeTrimChip(std::uint16_t select, std::uint16_t deselect) const;
  // The chips share their register with the multiplexer, so each of their writes selects a source.
  // The two patterns are the other bits of the chip's data words and of its select words.
  static void HoldSource(dqPCISERIALDEV& chip, std::uint32_t source, std::uint32_t data_pattern,
                         std::uint8_t control_pattern = 0);
  // Writes an input range's four codes, the pair that is about to be searched last.
  static void PresetInput(dqPCIDAC8800XY& chip, const TrimChannelSet& channels,
                          const TrimCodes& codes, TrimKind searched);
  void LoadInputTrims(dqPCIDAC8800XY& chip, const TrimChannelSet& channels, unsigned entry) const;

  // Stored codes.

  // The four codes in words 2 * entry and 2 * entry + 1 of adcCoeff.
  TrimCodes ADCEntry(unsigned entry) const;
  void SetADCEntry(unsigned entry, TrimKind trim, std::uint8_t code);
  // Reads one A/D word, and logs it.
  virtual std::uint16_t ReadADCWord(std::uint32_t address);
  // Writes the first `count` records, then reads them back. True when every word held.
  bool StoreDACRecords(unsigned count);

  // Steps.

  // Runs the searches of a step, which return a reason or 0, and gives the step's result.
  std::int32_t RunStep(unsigned place, const std::function<std::int32_t()>& searches);
  static unsigned OutputPlace(unsigned channel, unsigned range) { return channel << 2 | range; }
  // Calls searches of this engine until one fails.
  template <class Engine, class... Arguments>
  std::int32_t InTurn(std::initializer_list<std::int32_t (Engine::*)(Arguments...)> searches,
                      Arguments... arguments);
  // The same for each of a number of passes, which the searches are told, from 0.
  template <class Engine>
  std::int32_t InPasses(int passes, std::initializer_list<std::int32_t (Engine::*)(int)> searches);
  std::int32_t Reason(std::uint8_t code, const EndReasons& ends) const;
  bool abandoned() const { return abandoned_; }
  // These three abandon the step when they have no proper number to give.
  double Finite(double value);
  std::int32_t Whole(double value);
  // A stored reference, read afresh at each use, that the step may take.
  float Reference(unsigned index);
  // What Reference last gave for this index in the step, NaN before it has given anything.
  float TakenReference(unsigned index) const;
  // Whether the step can take this value as its reference: any value, unless a model knows what
  // its runs need of one.
  virtual bool IsPlausibleReference(unsigned /*index*/, float /*volts*/) const { return true; }

  dqMMCalDevHelper eepromAccess;
  dqPLXEEPROM eeprom;
  std::vector<std::uint16_t> adcCoeff;
  std::vector<TrimCodes> dacCoeff;

 private:
  bool AwaitAcquisition(const Acquisition& acquisition);
  std::uint32_t ADCAddress(unsigned word) const { return adcBaseAddress + word * map_.adc_stride; }

  MemoryMap map_;
  bool abandoned_ = false;
  std::int32_t abandoned_for_ = kDidNotConverge;
  std::array<float, 8> taken_references_{};  // By source.
};

template <class Chip>
std::unique_ptr<Chip> PacedBoardCal::MakeTrimChip(std::uint16_t select,
                                                  std::uint16_t deselect) const {
  return std::make_unique<Chip>(devHelper.get(), select, deselect, daq::kCalibration,
                                daq::kCalibration, daq::kSerialDataBit);
}

template <class Engine, class... Arguments>
std::int32_t PacedBoardCal::InTurn(
    std::initializer_list<std::int32_t (Engine::*)(Arguments...)> searches,
    Arguments... arguments) {
  for (const auto search : searches) {
    const std::int32_t reason = (static_cast<Engine*>(this)->*search)(arguments...);
    if (reason != kCalOk) return reason;
  }
  return kCalOk;
}

template <class Engine>
std::int32_t PacedBoardCal::InPasses(
    int passes, std::initializer_list<std::int32_t (Engine::*)(int)> searches) {
  std::int32_t reason = kCalOk;
  for (int pass = 0; pass < passes && reason == kCalOk; ++pass) reason = InTurn(searches, pass);
  return reason;
}
