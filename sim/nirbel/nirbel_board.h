#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device_interface/pci_board.h"
#include "platform/system/bus.h"
#include "sim/board.h"

namespace sim {

// A Nirbel board: 16-bit outputs of +/-10 V, followed by any of 0 to 20 mA. One offset trim and one
// gain trim serve all outputs of a type, and keep their values without power.
class NirbelBoard : public Board, public dqPCIBoard, private sys::Ports {
 public:
  NirbelBoard(const std::string& name, int voltage_outputs, int current_outputs,
              std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  void WhilePluggedIn(const std::function<void()>& work) override;
  std::optional<double> Measure(Unit unit, const Pin& plus, const Pin& minus) override;
  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  // Each trim's value, low byte first, in the order of `trims_`.
  std::vector<std::uint8_t> Stored() const override;
  // Each trim, by the name that the sliders give it.
  std::vector<StoredRegion> StoredRegions() const override;
  bool Inject(Fault fault) override;

  const dqErrResult& AOut(int channel, int range, std::uint16_t code) override;
  // The registers, through the device library: an access that fails does not reach them.
  const dqErrResult& Houtw(std::uint32_t port, std::uint16_t value) override;
  std::uint16_t Hinw(std::uint32_t port) override;

  // For tests: each output's code, and every write so far, as "reg 8=0x20" or "out 4 (204)=0x148".
  std::vector<std::uint16_t> codes;
  std::vector<std::string> writes;
  // For tests: from now on the trims ignore their data, though the bus takes every write.
  bool trims_deaf = false;

 private:
  struct Trim {
    std::uint16_t value;
    double right_value;
  };

  void Out16(std::uint32_t port, std::uint16_t value) override;
  std::uint16_t In16(std::uint32_t port) override;

  Trim* SelectedTrim();
  bool IsCurrentOutput(int channel) const { return channel >= voltage_outputs_; }
  // In counts.
  double OutputError(int channel, double code) const;

  int voltage_outputs_;
  std::vector<Trim> trims_;  // In the order of their commands: offset and gain of each type.
  std::uint16_t first_command_;
  std::uint16_t selected_ = 0;
  tov_node::Connector connector_;
  tov_node::Node node_;
};

}  // namespace sim
