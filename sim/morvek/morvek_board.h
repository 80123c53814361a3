#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "device_interface/pci_board.h"
#include "platform/system/bus.h"
#include "sim/board.h"
#include "sim/chips/microwire_eeprom.h"
#include "sim/chips/serial_dac.h"
#include "sim/random.h"

namespace sim {

struct MorvekModel {
  const char* name;
  int board_type;
  unsigned outputs;
  int bits;
};

inline constexpr MorvekModel kMorvekModels[] = {
    {"MorvekBn", 0x20, 2, 12}, {"MorvekKn", 0x21, 4, 12}, {"MorvekTn", 0x22, 8, 12},
    {"MorvekBw", 0x23, 2, 16}, {"MorvekKw", 0x24, 4, 16}, {"MorvekTw", 0x25, 8, 16},
};

// A Morvek PCI board: outputs with four trims each, and a comparator between one of them and a
// reference DAC. All serial chips share one data line.
//
// It is shipped with mid-scale trim codes, and with the reference codes that the factory found.
class MorvekBoard : public Board, public dqPCIBoard, protected sys::Ports {
 public:
  static constexpr unsigned kRanges = 6;
  // Of the status: the toggle count, whether it is doubled, and whether the output lies below the
  // reference.
  static constexpr int kComparatorBits = 7;

  // In counts, with the trims at mid-scale. The gain's is that at the top of the range.
  struct Flaw {
    double offset;
    double gain;
  };

  MorvekBoard(const MorvekModel& model, std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  void WhilePluggedIn(const std::function<void()>& work) override;
  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  void PowerCycle() override;
  std::vector<std::uint8_t> Stored() const override { return eeprom_.Bytes(); }
  std::vector<StoredRegion> StoredRegions() const override { return {CalibrationMemory(Stored())}; }
  std::vector<StoredRecord> StoredRecords(Section section) const override;
  void Restore(const std::vector<std::uint8_t>& bytes) override { eeprom_.SetBytes(bytes); }
  bool Inject(Fault fault) override;
  WriteLog* write_log() override { return &eeprom_.log; }
  ReadFault* read_fault() override { return &eeprom_.misread; }
  // Its comparator, whose status readings take the place of conversions.
  Converter* adc() override { return &comparator_; }

  // For tests.
  MicrowireEeprom& eeprom() { return eeprom_; }
  Flaw& flaw(unsigned output, unsigned range) { return flaws_.at(output * kRanges + range); }
  unsigned trim(unsigned output, unsigned channel) const;

 protected:
  void Out16(std::uint32_t port, std::uint16_t value) override;
  std::uint16_t In16(std::uint32_t port) override;

 private:
  struct Output {
    std::optional<unsigned> range;  // None while the output is off.
    std::uint16_t code = 0;
  };
  using Trims = std::array<unsigned, 4>;  // By channel.

  void StoreReference(unsigned word, double volts);
  double ReferenceVolts(unsigned first_code, unsigned second_code) const;
  void WriteControl(std::uint16_t word);
  void WriteSerialData(std::uint16_t word);
  void WriteChipSelects(std::uint16_t word);
  std::uint16_t ComparatorStatus();
  // In counts.
  double OutputError(unsigned output, unsigned range, const Trims& trims, double code) const;
  double VoltsPerCount(unsigned range) const;
  double ZeroCode(unsigned range) const;
  double TopCode() const { return (1 << model_.bits) - 1; }
  bool wide() const { return model_.bits == 16; }

  MorvekModel model_;
  Random random_;
  std::vector<Flaw> flaws_;
  double reference_zero_;  // Volts at code 0.
  double reference_step_;
  MicrowireEeprom eeprom_;
  SerialDac reference_dac_{0, 16};
  SerialDac second_reference_dac_{0, 12};
  std::vector<SerialDac> trim_dacs_;
  std::vector<Output> outputs_;
  std::uint16_t chip_selects_;
  unsigned compared_output_ = 0;
  std::optional<std::uint16_t> stuck_status_;
  Converter comparator_{kComparatorBits, 0};
  tov_node::Node node_;
};

}  // namespace sim
