#pragma once

#include <chrono>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "device_interface/board.h"
#include "platform/system/bus.h"
#include "sim/board.h"
#include "sim/converter.h"
#include "sim/pcmcia/attribute_memory.h"
#include "sim/pcmcia/socket_driver.h"

namespace sim {

struct FendrilCardModel {
  std::string name;
  int type;
  int bits;
  std::size_t ranges;  // The first 2, 4 or 8 of: +/-10, 5, 2.5, 1.25 V, 0 to 10, 5, 2.5, 1.25 V.
};

// A PCMCIA input card that carries its correction factors in its information structure.
//
// The factory has recorded each range's error, and the card has drifted since: in gain alike on all
// ranges, and in offset on a unipolar range as on the bipolar one that shares its amplifier gain.
// Errors turn about mid-scale, and every gain is too low, which is all that a record can express.
class FendrilCard : public Board, public dqPCMCIABoard, public sys::Ports {
 public:
  FendrilCard(FendrilCardModel model, std::uint32_t seed);

  tov_node::Node& node() override { return node_; }
  void WhilePluggedIn(const std::function<void()>& work) override;
  // Infinite for a card that a computer would not recognise.
  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  void PowerCycle() override;
  std::vector<std::uint8_t> Stored() const override;
  std::vector<StoredRecord> StoredRecords(Section section) const override;
  void Restore(const std::vector<std::uint8_t>& bytes) override;
  bool Inject(Fault fault) override;
  WriteLog* write_log() override { return &memory.log; }
  Converter* adc() override { return &converter_; }
  ReadFault* read_fault() override { return &memory.misread; }

  // The device library.
  int SlotNum() const override { return driver.socket; }
  const dqErrResult& AIn(int channel, int range, std::uint16_t* value) override;
  const dqErrResult& SetCompAIData(int on) override;
  const dqErrResult& UpdateAICalFactors() override;

  // The converter's ports.
  void Out16(std::uint32_t port, std::uint16_t value) override;
  std::uint16_t In16(std::uint32_t port) override;

  // For tests.
  // Writes the factory's chain anew, from `factory_tuples`, with its end at this offset.
  void Program(unsigned end_offset);
  bool compensating() const { return compensating_; }
  int reloads() const { return reloads_; }
  int port_accesses() const { return port_accesses_; }
  std::uint16_t control_word() const { return control_word_; }

 private:
  Random random_;

 public:
  AttributeMemory memory;
  SocketDriver driver;
  CardChain factory_tuples;  // The factors, then the references.
  bool never_ready = false;
  bool data_flag_stuck = false;

 private:
  // In counts, at a distance in codes from mid-scale.
  struct ErrorLine {
    double At(double from_middle) const { return offset + gain * from_middle; }
    double offset = 0;
    double gain = 0;
  };

  double middle() const { return converter_.counts() / 2.0; }
  double Level(int range, double volts) const;
  CardTuple FactorTuple() const;
  std::vector<std::uint8_t> RecordOf(int range, const ErrorLine& error) const;
  std::vector<unsigned> CodePlaces(std::span<const unsigned> tuple, int range) const;
  CardTuple ReferenceTuple() const;
  void Drift(double gain, std::span<const double> offsets);
  void LoadFactors();
  std::uint16_t ConvertAtPorts();

  FendrilCardModel model_;
  Converter converter_;
  tov_node::Node node_;
  std::map<int, ErrorLine> errors_;       // The truth, by range code.
  std::map<int, ErrorLine> corrections_;  // What the device library has loaded.
  double first_reference_volts_;
  double second_reference_volts_;
  bool compensating_ = true;
  int reloads_ = 0;

  std::uint16_t control_word_ = 0;
  std::chrono::nanoseconds selected_at_{0};
  std::vector<std::uint16_t> fifo_;
  int port_accesses_ = 0;
};

}  // namespace sim
