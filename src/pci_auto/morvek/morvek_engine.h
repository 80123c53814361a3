#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "device_interface/board.h"
#include "framework/delay.h"
#include "pci_auto/devices/address_helper.h"
#include "pci_auto/devices/morvek_eeprom.h"
#include "pci_auto/devices/trim_dacs.h"

// Engine of the Morvek boards, whose outputs are compared with a reference DAC on the board.
//
// Each output has a coarse and a fine trim for its offset and for its gain. A step finds the four
// codes of one output on one range and keeps them in the engine; only the store writes the EEPROM.
// Delays are in units of 10 microseconds. The board and the delay must outlive the engine.
class dqCalMorvek {
 public:
  static constexpr unsigned kRanges = 6;

  virtual ~dqCalMorvek() { dqCalMorvek::DeleteDevices(); }

  // Returns 0, or for a trim that ended at its stop: the code, the range, the output, and 0x80 with
  // the trim's channel in bits 4 to 6, a byte each from the top.
  virtual std::uint32_t DoDACCal(unsigned output, unsigned range);
  // Every step and then the store. Returns 0, or the result of the first step that failed.
  virtual std::uint32_t CalibrateAll();
  // Searches one trim of the selected output, by halves. The search goes up while the comparator's
  // state equals `polarity`. `settle2` has no effect.
  virtual std::uint8_t CalibrateDAC(std::uint32_t settle, std::uint32_t settle2, bool polarity,
                                    std::uint8_t channel);
  // Puts a range's stored codes into the trims of every output.
  virtual void LoadDACCoefficients(unsigned range);
  virtual void ReadDACCoefficients(unsigned record);
  // Writes every record, then reads them all back. Returns 0 when each held, else kStoreFailed.
  virtual int StoreDACCoefficients();
  virtual void SetFullScaleReference(unsigned range, unsigned output);
  virtual void SetZeroReference(unsigned range, unsigned output);
  // The EEPROM word of a range's full-scale reference.
  virtual unsigned ReferenceIndex(unsigned range) const;
  virtual void SelectComparator();
  virtual void WriteDACControl(unsigned range, unsigned output, unsigned mode);
  virtual void WriteDACData(std::uint16_t code);
  // The empty text for a range that the board lacks.
  virtual const char* RangeName(unsigned range) const;
  virtual std::uint16_t RangeControlBits(unsigned range) const;
  virtual void InitDAC(unsigned output);

  unsigned outputs() const { return outputs_; }

 protected:
  static constexpr unsigned kZeroReferenceWord = 6;

  dqCalMorvek(dqBoard* board, dqPCIAddressHelper* addresses, DQDelay* delay, unsigned outputs);

  virtual void CreateDevices();
  virtual void DeleteDevices() { devices_.reset(); }

  // A device on the serial lines, which this pattern of the chip selects picks.
  template <class Device, class... More>
  Device OnSerialLines(dqCalDevHelper* registers, std::uint16_t select, More... more) const {
    return Device(registers, select, kNoneSelected, kChipSelects, kSerialData, more...);
  }
  // Loads a reference DAC with the code in a word of the EEPROM.
  void LoadReference(dqPCIREFDAC& dac, dqPCIVREF word, unsigned output);

  struct Devices {
    std::unique_ptr<dqCalDevHelper> registers;
    dqPCIREFDAC reference_dac;
    dqPCIEEPROM eeprom;
    std::vector<dqPCIDAC8800XY> trim_dacs = {};  // Each serves two outputs.
    std::vector<dqMorvekCalCoeff> records = {};  // Output by output, and range by range.
  };

  std::unique_ptr<Devices> devices_;
  bool offset_polarity_ = true;
  bool gain_polarity_ = false;
  unsigned resolution_ = 12;

 private:
  // Offsets from base address 2.
  static constexpr std::uint32_t kDACControl = 0;
  static constexpr std::uint32_t kSerialData = 4;  // Also chooses the comparator's input.
  static constexpr std::uint32_t kStatus = 4;
  static constexpr std::uint32_t kChipSelects = 6;
  static constexpr std::uint32_t kFirstDACData = 8;
  static constexpr std::uint16_t kNoneSelected = 0x7E;

  struct Trim;
  struct Status;

  // Returns 0 or the step's result.
  std::uint32_t SearchTrim(const Trim& trim, unsigned range, bool polarity);
  void FindCentroid(std::uint8_t& code, std::uint8_t channel, unsigned first_weight);
  Status ReadStatus();
  void WriteTrim(unsigned output, std::uint8_t channel, std::uint8_t code);
  dqMorvekCalCoeff& Record(unsigned output, unsigned range);

  dqBoard* board_;
  std::uint32_t register_base_;
  DQDelay* delay_;
  unsigned outputs_;
  unsigned selected_output_ = 0;
};
