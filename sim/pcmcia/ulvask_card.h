#pragma once

#include <array>
#include <string>

#include "device_interface/board.h"
#include "device_interface/converters.h"
#include "sim/board.h"
#include "sim/converter.h"

namespace sim {

struct UlvaskCardModel {
  std::string name;
  Pin plus;
  Pin minus;
  int configured_range;  // What the configuration says. The input is always +/-5 V.
};

// A 12-bit input without pots, whose readings the device library corrects with four factors that
// it keeps itself. The board has never been calibrated.
class UlvaskCard : public Board, public dqPCMCIABoard {
 public:
  UlvaskCard(UlvaskCardModel model, std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  void PowerCycle() override { input_.SetCompData(input_.Calibrated()); }
  // Whether the device library takes the board for calibrated, then the factors, low byte first.
  std::vector<std::uint8_t> Stored() const override;
  Converter* adc() override { return &converter_; }
  std::vector<StoredRecord> StoredRecords(Section section) const override;
  // The factors, which a test of the wizard sets aside and puts back.
  std::vector<StoredRegion> StoredRegions() const override;
  void Restore(const std::vector<std::uint8_t>& bytes) override;
  bool Inject(Fault fault) override;

  const dqErrResult& AIn(int channel, int range, std::uint16_t* value) override;
  const dqErrResult& GetConfig(int info_type, int device, int item, int* value) override;
  std::uint16_t AISfwCalFactor(int index) override;
  const dqErrResult& SetAISfwCalFactors(const long* factors, int count) override;

  const dqAI_PCMCIA& input() const { return input_; }

 private:
  using Factors = std::array<std::uint16_t, 4>;
  static constexpr Factors kNoCorrection = {0x8000, 0x8000, 0x8000, 0x8000};
  // For a flawless input: no error, and the first step beyond the highest code.
  static constexpr Factors kFlawless = {0, 0x7FFF, 0x7FFF, 0};

  double Level(double ideal) const { return ideal + offset_ + gain_error_ * ideal; }
  // What the device library takes off a raw reading.
  int Correction(int code) const;

  UlvaskCardModel model_;
  Random random_;
  Converter converter_;
  dqAI_PCMCIA& input_;
  tov_node::Node node_;
  double offset_;  // In counts, at code 0.
  double gain_error_;
  Factors factors_ = kNoCorrection;
};

}  // namespace sim
