#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "device_interface/board.h"
#include "framework/delay.h"
#include "framework/updaters.h"
#include "pci_auto/devices/address_helper.h"
#include "pci_auto/devices/nvram.h"
#include "pci_auto/devices/register_helpers.h"
#include "pci_auto/engine/results.h"

// Base of the engines that calibrate a PCI board by themselves. An engine serves one run.
//
// A step trims one range and keeps the codes that it finds in the engine; only the stores write the
// board's calibration memory. A step returns 0, or a reason with its place (see results.h).
//
// What is implemented here is the hardware of the Glumar boards, whose calibration memory is the
// PCI controller's NVRAM. An engine for other hardware overrides what differs, and makes no cells.
// A cell that does not exist reads 0 and is never written. Delays are in units of 10 microseconds.
class dqPCIBoardCal : public UpdaterTarget {
 public:
  // The board and the delay must outlive the engine. The addresses are copied.
  dqPCIBoardCal(dqBoard* pci_board, dqPCIAddressHelper* addresses, DQDelay* shared_delay);

  virtual std::int32_t DoADChannelCal(unsigned /*channel*/, unsigned /*range*/) { return kCalOk; }
  virtual std::int32_t DoADCal(unsigned /*range*/) { return kCalOk; }
  // Every step of the section, and then its store.
  virtual std::int32_t CalibrateAllAD() { return kCalOk; }
  virtual std::int32_t DoDACCal(unsigned /*channel*/, unsigned /*range*/) { return kCalOk; }
  virtual std::int32_t CalibrateAllDAC() { return kCalOk; }

  // The mean of one or more conversions, in counts. One that never ends is only logged.
  virtual double ReadADC(unsigned samples);
  virtual void WriteDAC(std::uint16_t /*code*/) {}
  virtual void WritePortBit(int /*ignored*/, unsigned /*bit*/, unsigned /*value*/) {}
  // Both take a range code of the device library, and return its bits in the control register.
  virtual std::uint8_t SetADChannelRange(std::uint8_t channel, int range_code);
  virtual std::uint8_t SetDACChannelRange(std::uint8_t channel, int range_code);
  // Put the stored codes of a range into the trim devices.
  virtual void LoadADCTrims(unsigned /*range*/) {}
  virtual void LoadDACTrims(unsigned /*range*/) {}

  // Store the values of the file that the host registered, if any. True for a complete set.
  virtual bool ApplyVRefUpdate() { return dqVRefUpdater(this).Update(); }
  virtual bool ApplyADCUpdate() { return dqADCUpdater(this).Update(); }
  virtual bool ApplyDACUpdate() { return dqDACUpdater(this).Update(); }

  virtual std::uint8_t ReadADCoefficient(unsigned index) { return ReadCell(adcCells, index); }
  virtual std::uint8_t ReadDACoefficient(unsigned index) { return ReadCell(dacCells, index); }
  virtual float GetReferenceVoltage(unsigned index) { return ReadReferenceVoltage(index + 1); }
  // Both return 1 when every coefficient was read back as written, else 0.
  int StoreADCCoefficients() override;
  int StoreDACCoefficients() override;
  // Takes refCount values, of which the first is ground and not stored. Returns 1 when every
  // other reads back as written, else 0.
  int StoreReferenceVoltages(unsigned count, const float* values) override;

  virtual void WriteADControl();
  virtual void WriteDACControl();
  virtual std::uint8_t ADRange() const { return adRange; }
  virtual std::uint8_t SetADRange(std::uint8_t range) { return adRange = range; }
  // The empty text for a range that the board lacks.
  virtual const char* ADRangeName(unsigned range) const;
  virtual const char* DACRangeName(unsigned range) const;
  virtual const char* RangeNameSuffix() const { return " Range"; }

  // Change the engine's copy only. A cell keeps the low byte.
  void SetADCoefficient(unsigned index, std::uint16_t value) override;
  void SetDACCoefficient(unsigned index, std::uint32_t value) override;
  virtual bool IsDACRangeSupported(unsigned /*range*/) const { return true; }

  // Replace the engine's copy with what is stored, and log it.
  virtual void ReadADCCoefficients();
  virtual void ReadDACCoefficients();
  virtual void ReadReferenceVoltages();
  // References count from 1. Reference 0 is ground, which reads 0 V and is not stored.
  virtual float ReadReferenceVoltage(unsigned index);
  // Returns the reference as it reads back from where it was written.
  virtual float WriteReferenceVoltage(unsigned index, float volts);
  virtual void StartADConversion();

  // Conversions a second, for the engines that pace their converter.
  std::int32_t rate = 0;
  // The steps of the A/D calibration, both included.
  std::uint32_t firstRange = 0;
  std::uint32_t lastRange = 3;

 protected:
  using Cells = std::vector<dqPCICalCoeff>;

  static Cells MakeCells(std::uint32_t first_address, unsigned count);
  // Takes up a coefficient file, and puts `codes` back if it was incomplete: what it left in a code
  // that no step searches would be stored with the run.
  static bool AllOrNothing(auto& codes, const auto& update) {
    const auto before = codes;
    const bool complete = update();
    if (!complete) codes = before;
    return complete;
  }
  // Writes refCount references, and logs them as given and as they read back. True when each
  // but ground reads back as written, to the bit.
  bool WriteReferences(const float* values, const char* heading);

  dqBoard* board;
  PciBaseAddresses BADR;
  std::uint32_t sampleCount = 100;
  std::uint8_t adRange = 0;
  std::uint8_t dacRangeBits = 0;
  std::uint8_t unipolar = 0;
  std::uint32_t calCode = 0;  // The calibration source.
  std::uint8_t dacChannel = 0;
  std::uint8_t dacControlFlag = 0;
  std::uint8_t adFirstChannel = 0;
  std::uint8_t adLastChannel = 0;
  std::uint32_t ioDelay = 100;        // After a conversion start or a register write.
  std::uint32_t dacDelay = 100;       // After a write to an output.
  std::uint32_t settleDelay = 12000;  // Before the samples of a reading.
  std::uint32_t refBaseAddress = 0;
  std::uint32_t adcBaseAddress = 0;
  std::uint32_t dacBaseAddress = 0;
  Cells adcCells;
  Cells dacCells;
  Cells refCells;  // Four to a reference, least significant byte first.
  dqPCIMCSR nvram;
  DQDelay* delay;
  std::unique_ptr<dqCalDevHelper> devHelper;  // Made by the engine, for its devices.

 private:
  std::uint8_t ReadCell(Cells& cells, unsigned index);
  void ReadCells(Cells& cells, unsigned count, const char* heading);
  int StoreCells(Cells& cells, unsigned count, const char* heading);
  bool HasReference(unsigned index) const;
  void EnableMemoryWrites(bool enable);
};
