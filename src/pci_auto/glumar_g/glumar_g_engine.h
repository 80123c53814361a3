#pragma once

#include <array>
#include <cstdint>

#include "pci_auto/devices/plx_eeprom.h"
#include "pci_auto/devices/trim_dacs.h"
#include "pci_auto/engine/board_cal.h"
#include "pci_auto/engine/step_search.h"

// Engine of the GlumarG: four inputs, each with a 12-bit converter and an offset and a gain trim of
// its own. A channel's two ranges share its trims, so each range has its own pair of stored codes.
//
// Constructing it gives a reference whose EEPROM words hold no voltage its nominal value.
class dqCalGlumarGn : public dqPCIBoardCal {
 public:
  dqCalGlumarGn(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  std::int32_t DoADChannelCal(unsigned channel, unsigned range) override;
  // Takes an even number of samples. A scan that never ends is read all the same.
  double ReadADC(unsigned samples) override;
  void LoadADCTrims(unsigned range) override;
  bool ApplyADCUpdate() override;
  bool ApplyDACUpdate() override { return false; }
  int StoreADCCoefficients() override;
  void WriteADControl() override;
  const char* ADRangeName(unsigned range) const override;
  void SetADCoefficient(unsigned index, std::uint16_t value) override;
  void SetDACCoefficient(unsigned /*index*/, std::uint32_t /*value*/) override {}
  void ReadADCCoefficients() override;
  float ReadReferenceVoltage(unsigned index) override;
  float WriteReferenceVoltage(unsigned index, float volts) override;

 private:
  static constexpr unsigned kChannels = 4;
  static constexpr unsigned kRanges = 2;
  enum Trim { kGain, kOffset, kTrims };  // In the order in which they are stored.

  void SeedMissingReferences();
  std::int32_t CalBipADCOffset(unsigned pass);
  std::int32_t CalBipADCGain(unsigned pass);
  // Walks the trim from `start` into the window, and keeps the code that it reaches.
  SearchEnd Walk(Trim trim, unsigned start, Window window,
                 const std::function<void(unsigned code, double reading)>& log_step);
  double TargetCount(double volts) const;
  void SelectSource(std::uint32_t source);
  // Sets a trim of the channel, and takes a reading.
  TrimPoint Try(Trim trim, unsigned code);
  std::uint16_t& Coefficient(Trim trim);

  void StartScan(unsigned samples);
  void WriteADRegister(std::uint32_t offset, std::uint32_t value, std::uint32_t wait = 0);

  dqMMCalDevHelper registers_;
  dqPLXEEPROMU0 bus_;
  dqPLXEEPROM eeprom_;
  std::array<dqAD5315, 2> trim_dacs_;  // Each serves two channels.
  std::array<std::uint16_t, kChannels * kRanges * kTrims> coefficients_{};
  unsigned channel_ = 0;
};
