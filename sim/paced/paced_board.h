#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "device_interface/pci_board.h"
#include "platform/system/bus.h"
#include "sim/board.h"
#include "sim/chips/busy_timer.h"
#include "sim/chips/plx_control.h"
#include "sim/chips/serial_dac.h"
#include "sim/paced/circuit.h"

namespace sim::paced {

// A Vemrin or Jovark board, at its memory-mapped registers.
//
// It comes with its references measured and with mid-scale codes in its EEPROM. As the device
// library does when it opens a board, every session starts with the stored input codes on the
// trims.
class PacedBoard : public Board, public dqJovarkKx, public sys::MappedMemory {
 public:
  static constexpr std::uint32_t kBridge = 0xF000'0000;     // Base address 0.
  static constexpr std::uint32_t kRegisters = 0xF010'0000;  // Base address 2.

  PacedBoard(Model model, std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  void WhilePluggedIn(const std::function<void()>& work) override;
  double WorstError(Section section) const override;
  double Limit(Section section) const override { return PathOf(section).limit; }
  void PowerCycle() override;
  std::vector<std::uint8_t> Stored() const override { return bridge_.eeprom().Bytes(); }
  std::vector<StoredRegion> StoredRegions() const override { return {CalibrationMemory(Stored())}; }
  // The ranges in the order of the schematic; -1 where one set of codes serves them all.
  std::vector<StoredRecord> StoredRecords(Section section) const override;
  void Restore(const std::vector<std::uint8_t>& bytes) override { eeprom().SetBytes(bytes); }
  bool Inject(Fault fault) override;
  bool MisstateReferences(double ratio) override;
  WriteLog* write_log() override { return &eeprom().log; }
  ReadFault* read_fault() override { return &eeprom().misread; }
  std::vector<std::vector<unsigned>> StoredReferences() const override;
  Converter* adc() override { return &converter_; }

  bool IsJovarkKo() const override { return model_.is_jovark_ko; }

  void Store16(std::uint32_t address, std::uint16_t value) override;
  void Store32(std::uint32_t address, std::uint32_t value) override;
  std::uint16_t Load16(std::uint32_t address) override;
  std::uint32_t Load32(std::uint32_t address) override;

  // For tests.

  MicrowireEeprom& eeprom() { return bridge_.eeprom(); }
  void SetRevision(int revision) { revision_ = revision; }
  // Gives every range of a section the flaw that this code of the coarsest trim would take out.
  void SetRightCode(Section section, unsigned adjustment, double code);
  // Gives one range of one output alone that flaw.
  void SetOutputRightCode(int output, unsigned range, unsigned adjustment, double code);
  // Builds reference `number` at these volts, and stores them as measured.
  void SetReference(int number, double volts);
  // Lets this many more acquisitions end. None after them does.
  void StickAfter(int acquisitions) { last_sound_acquisition_ = acquisitions_ + acquisitions; }
  int acquisitions() const { return acquisitions_; }

 private:
  // One range of the input, or of one output.
  struct Channel {
    const Path& path;
    const Range& range;
    int output;

    int first_word() const { return range.first_word[output]; }
  };
  enum class Codes { kOnChips, kStored };

  const Path& PathOf(Section section) const;
  std::vector<Channel> ChannelsOf(Section section) const;
  void DrawFlaws(Section section);
  void FitReferences();
  unsigned StoredCode(const Channel& channel, const Trim& trim) const;
  // What the channel adds to a voltage, in its own counts.
  double Error(const Channel& channel, double volts, Codes codes) const;

  void WriteCalibration(std::uint16_t value);
  void StartAcquisition();
  double SourceVolts() const;
  double OutputVolts(int output) const;
  std::uint16_t Register(std::uint32_t offset) const { return registers_[offset / 2]; }
  std::uint32_t RegisterPair(std::uint32_t low) const;

  Model model_;
  Random random_;
  Converter converter_;
  tov_node::Node node_;
  PlxControl bridge_;
  std::vector<SerialDac> chips_;
  // In counts, by the first word of the range and then by adjustment.
  std::map<int, std::vector<double>> flaws_;
  std::map<int, double> source_volts_;
  int revision_;

  std::array<std::uint16_t, 0x40> registers_{};
  BusyTimer acquiring_;
  double level_ = 0;
  std::uint32_t samples_left_ = 0;
  int acquisitions_ = 0;
  int last_sound_acquisition_ = -1;
};

}  // namespace sim::paced
