#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "device_interface/usb_boards.h"
#include "sim/usb/device.h"

namespace sim {

// A Zunket device of the generation `Generation`, voxUSBBoard or voUSBBoard: 16 bits, four bipolar
// ranges, and internal references whose true voltages its memory holds.
//
// A channel's input mode connects it to the calibration output, to ground or to its open terminal.
template <class Generation>
class VoxZunket : public Device<Generation> {
 public:
  int SetCALOutput(int selector) override;
  bool Inject(Fault fault) override;
  bool MisstateReferences(double ratio) override;
  std::vector<std::vector<unsigned>> StoredReferences() const override {
    return FloatsAt(design_.reference_address, references_.size());
  }

  int cal_output() const { return cal_output_; }

 protected:
  struct Design {
    const char* name;
    int board_type;
    int channels;
    unsigned cal_time_address;
    unsigned cal_output_mode;
    int reference_address;
    std::vector<std::pair<int, double>> references;  // Selector and nominal volts, as stored.
  };

  VoxZunket(const Design& design, std::uint32_t seed);

  double VoltsAt(int channel) const override;

  std::map<int, float> references_;  // True volts, by selector.

 private:
  Design design_;
  int cal_output_ = 0;
};

// Its record of an input holds the readings at ground and at the range's negative reference.
template <class Generation>
class VoxZunketA final : public VoxZunket<Generation> {
 public:
  static constexpr unsigned kCalTimeAddress = 0x1F4;

  explicit VoxZunketA(std::uint32_t seed);
  double Limit(Section section) const override;

 private:
  double Corrected(int channel, int range, double raw) const override;
  StoredRecord RecordOf(int channel, int range) const override;
  double ReferenceCounts(int range) const;
};

// Its record of an input holds a slope and an offset.
template <class Generation>
class VoxZunketB final : public VoxZunket<Generation> {
 public:
  static constexpr unsigned kCalTimeAddress = 0x40;
  static constexpr int kTableAddress = 0x100;

  VoxZunketB(int board_type, std::uint32_t seed);
  double Limit(Section section) const override;

 private:
  double Corrected(int channel, int range, double raw) const override;
  // The words that hold the signs and exponents of the slope and the offset.
  StoredRecord RecordOf(int channel, int range) const override;
};

}  // namespace sim
