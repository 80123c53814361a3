#pragma once

#include <array>
#include <optional>

#include "device_interface/board.h"
#include "sim/board.h"
#include "sim/pcmcia/attribute_memory.h"

namespace sim {

// The PCMTessokB: two 12-bit outputs on four ranges, each output with an offset and a gain trim.
//
// Register 5 shifts in a trim's address and value, and a read of it latches them. The device
// library keeps a pair of trims for each range, and loads it when an output changes its range or
// when the factors are set. The card has drifted since the factory recorded its own in it.
class TessokCard : public Board, public dqPCMCIABoard {
 public:
  explicit TessokCard(std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  std::optional<double> Measure(Unit unit, const Pin& plus, const Pin& minus) override;
  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  void PowerCycle() override;
  // The trims that the device library keeps, in the order of its factors.
  std::vector<std::uint8_t> Stored() const override { return {factors_.begin(), factors_.end()}; }
  std::vector<StoredRecord> StoredRecords(Section section) const override;
  // The trims on the chips stay until an output changes its range or the card is powered up.
  void Restore(const std::vector<std::uint8_t>& bytes) override;

  const dqErrResult& AOut(int channel, int range, std::uint16_t code) override;
  std::uint16_t DACOffsetCalCode(int range) override;
  std::uint16_t DACGainCalCode(int range) override;
  const dqErrResult& Hout(std::uint32_t port, std::uint8_t value) override;
  std::uint8_t Hin(std::uint32_t port) override;
  std::uint8_t* AttributeMemPtr(std::uint32_t offset) override;
  std::uint16_t AOSfwCalFactor(int index) override;
  const dqErrResult& SetAOSfwCalFactors(const long* factors, int count) override;

  // For tests.
  std::uint8_t trim(unsigned address) const { return trims_.at(address); }
  bool memory_mapped = true;

 private:
  static constexpr int kChannels = 2;
  static constexpr int kFactors = 16;

  struct Output {
    std::optional<int> range;
    std::uint16_t code = 0;
  };

  // In counts, at `volts`.
  double Error(int channel, int range, double volts, int offset_trim, int gain_trim) const;
  void LoadTrims(int channel);

  Random random_;
  AttributeMemory memory_;
  tov_node::Node node_;
  std::array<double, kFactors> right_trims_;  // The truth.
  std::array<std::uint8_t, kFactors> factors_;
  std::array<Output, kChannels> outputs_;
  std::array<std::uint8_t, 2 * kChannels> trims_{};  // By address: gain, then offset.
  unsigned shift_register_ = 0;
};

}  // namespace sim
