#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "device_interface/pci_board.h"
#include "platform/system/bus.h"
#include "sim/board.h"
#include "sim/chips/plx_control.h"
#include "sim/chips/two_wire_bus.h"
#include "sim/converter.h"

namespace sim {

// A GlumarG: four 12-bit inputs behind a PLX bridge. Two quad trim DACs and a control byte, which
// switches the ranges and the calibration source, hang on a two-wire bus beside the EEPROM.
//
// It is shipped with mid-scale codes and with its two references as the factory measured them.
class GlumarGBoard : public Board, public dqPCIBoardPLXMemMapped, private sys::MappedMemory {
 public:
  static constexpr int kChannels = 4;
  static constexpr int kRanges = 2;

  // In counts, with the trims at mid-scale. The gain's is that at the top of the range.
  struct Flaw {
    double offset;
    double gain;
  };

  GlumarGBoard(const std::string& name, int board_type, std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  void WhilePluggedIn(const std::function<void()>& work) override;
  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  void PowerCycle() override;
  std::vector<std::uint8_t> Stored() const override { return bridge_.eeprom().Bytes(); }
  std::vector<StoredRegion> StoredRegions() const override { return {CalibrationMemory(Stored())}; }
  std::vector<StoredRecord> StoredRecords(Section section) const override;
  void Restore(const std::vector<std::uint8_t>& bytes) override { eeprom().SetBytes(bytes); }
  bool Inject(Fault fault) override;
  bool MisstateReferences(double ratio) override;
  WriteLog* write_log() override { return &eeprom().log; }
  ReadFault* read_fault() override { return &eeprom().misread; }
  std::vector<std::vector<unsigned>> StoredReferences() const override;
  Converter* adc() override { return &converter_; }

  // For tests.
  MicrowireEeprom& eeprom() { return bridge_.eeprom(); }
  Flaw& flaw(int channel, int range) { return flaws_.at(channel).at(range); }
  // Sees every transfer on the two-wire bus.
  std::function<void(const TwoWireBus::Transfer&)> bus_probe;

 private:
  struct Codes {
    unsigned offset;
    unsigned gain;
  };
  // What a power cycle clears.
  struct Registers {
    std::array<unsigned, 2 * kChannels> trims = {};  // Offset and gain of each channel.
    std::uint8_t cal_control = 0;
    std::uint16_t ad_control = 0;
    std::uint16_t channel_control = 0;
    std::uint32_t last_sample = 0;
    std::deque<std::uint16_t> fifo = {};
  };

  void Store16(std::uint32_t address, std::uint16_t value) override;
  void Store32(std::uint32_t address, std::uint32_t value) override;
  std::uint16_t Load16(std::uint32_t address) override;
  std::uint32_t Load32(std::uint32_t address) override;

  void Receive(const TwoWireBus::Transfer& transfer);
  void Scan();
  double SourceVolts() const;
  // In counts, at a place in the range from -1 to 1.
  double InputError(int channel, int range, Codes codes, double place) const;

  Random random_;
  Converter converter_;
  std::array<double, kRanges> references_;
  std::array<std::array<Flaw, kRanges>, kChannels> flaws_;
  PlxControl bridge_;
  TwoWireBus bus_;
  Registers registers_;
  BusyTimer scan_;
  tov_node::Node node_;
};

}  // namespace sim
