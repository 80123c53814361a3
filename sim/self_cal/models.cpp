/*
 * Builds simulated devices that calibrate themselves, by joining a SelfCalModel, which says what
 * the firmware can correct, to the device library class that reaches it. The small functions at
 * the top make the models, and the Make functions at the end fill in board types, names and
 * numbers. Devices whose model leaves `items` at kNone get converter objects fitted, since their
 * items answer with an error. The seed settles the hidden errors and, where there is one, the
 * serial number.
 */
#include "sim/self_cal/models.h"

#include "device_interface/halden_boards.h"
#include "device_interface/net_boards.h"
#include "device_interface/usb_boards.h"
#include "sim/self_cal/self_cal_device.h"
#include "sim/usb/byte_memory.h"

namespace sim {
namespace {

using Items = SelfCalModel::Items;

// The library never asks these four for their type, so any number that is free will do.
constexpr int kHobrinUType = 901;
constexpr int kWilvetRXType = 902;
constexpr int kHaldenPCIType = 903;
constexpr int kHaldenUSBType = 904;

// Gives 48000 to 48999, the same for the same seed: 1234 gives 48234. Seeds that differ by a
// multiple of 1000 share a number.
int SerialOf(std::uint32_t seed) { return static_cast<int>(48'000 + seed % 1000); }

std::vector<int> FourRanges() {
  return {dq::kBip10Volts, dq::kBip5Volts, dq::kBip2Volts, dq::kBip1Volts};
}

SelfCalModel Thermometer() { return {.items = Items::kOneCall, .temperature = true}; }

// A running phase's status word is 0x40 with the step or-ed in, so neither count may exceed 64:
// step 64 would read like step 0. With 42 voltage steps the highest running status is 0x40 | 41,
// or 0x69.
SelfCalModel TwoPhases(int temperature_steps, int voltage_steps) {
  return {.items = Items::kPhases,
          .temperature = true,
          .ranges = {dq::kBip10Volts, dq::kBip5Volts, dq::kBip2_5Volts, dq::kBip1_25Volts},
          .temperature_steps = temperature_steps,
          .voltage_steps = voltage_steps};
}

std::unique_ptr<SelfCalBoard> MakeHobrin(const std::string& name, int board_type,
                                         const SelfCalModel& model, std::uint32_t seed) {
  return std::make_unique<SelfCalDevice<dqHobrinBoard>>(name, model, seed, board_type,
                                                        SerialOf(seed));
}

// `number` goes to the board class as it is: a slot for the PCI board, a serial number for the USB
// one.
template <class Device>
std::unique_ptr<SelfCalBoard> MakeHalden(const std::string& name, int board_type, int number,
                                         std::uint32_t seed) {
  const SelfCalModel model{.ranges = FourRanges()};
  auto board = std::make_unique<SelfCalDevice<Device>>(name, model, seed, board_type, number);
  board->template FitSelfCalInput<haldenAI>(16, 16);
  return board;
}

class Rulvat final : public SelfCalDevice<voxRulvatBoard> {
 public:
  explicit Rulvat(std::uint32_t seed) : SelfCalDevice("Rulvat", Thermometer(), seed) {
    // The member belongs to a base class, so it cannot stand in the initializer list and is set
    // once the base is built.
    usb_serial_no_ = SerialOf(seed);
  }
};

class Yostel final : public SelfCalDevice<yostel::voxYostelBoard> {
 public:
  Yostel(std::uint32_t seed, const std::string& id)
      : SelfCalDevice("Yostel", Thermometer(), seed), device_id_(id) {
    // The last byte is the low byte of the seed, so seeds 256 apart share it: 300 gives 44, as 44
    // does.
    mac_ = {0x02, 0x00, 0x00, 0xC2, 0x00, static_cast<std::uint8_t>(seed)};
  }

  const dqErrResult& GetDeviceId(char* text, int size) override {
    // A failed call leaves `text` as it was.
    if (CallFails()) return Fail(dq::kErrNotResponding);
    device_id_.copy(text, size);
    return Succeed();
  }

 private:
  std::string device_id_;
};

// A device with a byte memory beside its self-calibrating converters. The two stores are separate:
// MemRead and MemWrite reach the memory, while Calibrate on a converter changes the firmware's
// corrections.
template <class Device, class Input, class Output>
class Wilvet final : public SelfCalDevice<Device> {
 public:
  Wilvet(const std::string& name, int board_type, const SelfCalModel& model, std::uint32_t seed)
      : SelfCalDevice<Device>(name, model, seed, board_type, SerialOf(seed)) {
    this->template FitSelfCalInput<Input>(24, 8);
    if (model.outputs > 0) this->template FitSelfCalOutput<Output>(16, model.outputs);
  }

  // All or nothing: the result is `count` or 0, and 0 stands alike for a failed call, another
  // memory type and a refusal by the memory.
  int MemRead(int type, int address, std::uint8_t* bytes, int count) override {
    return Reaches(type) && memory_.Read(address, bytes, count) ? count : 0;
  }
  int MemWrite(int type, int address, const std::uint8_t* bytes, int count) override {
    return Reaches(type) && memory_.Write(address, bytes, count) ? count : 0;
  }

  // The corrections must come last, because StoredRecords and Restore in SelfCalBoard count back
  // from the end. WilvetA with outputs has nine ranges and two outputs, so 22 bytes follow the
  // memory.
  std::vector<std::uint8_t> Stored() const override {
    std::vector<std::uint8_t> bytes = memory_.contents();
    for (const std::uint8_t byte : SelfCalBoard::Stored()) bytes.push_back(byte);
    return bytes;
  }
  // The device's own corrections follow, and no message names them.
  std::vector<StoredRegion> StoredRegions() const override { return {memory_.Region()}; }
  void Restore(const std::vector<std::uint8_t>& bytes) override {
    // The memory gets just the front part. The base class finds its words from the end, so it is
    // given `bytes` whole.
    memory_.PutBytes(0,
                     {bytes.begin(), bytes.begin() + static_cast<long>(memory_.contents().size())});
    SelfCalBoard::Restore(bytes);
  }
  WriteLog* write_log() override { return &memory_.log; }
  ReadFault* read_fault() override { return &memory_.misread; }

 private:
  bool Reaches(int type) { return !this->CallFails() && type == dq::kDeviceMemory; }

  ByteMemory memory_{0x1000};
};

SelfCalModel WilvetA(bool with_outputs) {
  // This order is also that of the corrections in Stored(): the ranges as listed, then the
  // outputs.
  return {.ranges = {dq::kThermocoupleRange, dq::kBip0_078Volts, dq::kBip0_156Volts,
                     dq::kBip0_312Volts, dq::kBip0_625Volts, dq::kBip1_25Volts, dq::kBip2_5Volts,
                     dq::kBip5Volts, dq::kBip10Volts},
          .outputs = with_outputs ? 2 : 0};
}

SelfCalModel WilvetB(int board_type) {
  SelfCalModel model = WilvetA(/*with_outputs=*/board_type == 209);
  // Added at the end, this range's word follows that of 10 V and moves the words of any outputs
  // two bytes on.
  model.ranges.push_back(dq::kBip20Volts);
  return model;
}

}  // namespace

std::unique_ptr<SelfCalBoard> MakeHobrinU(std::uint32_t seed) {
  return MakeHobrin("HobrinU", kHobrinUType, Thermometer(), seed);
}

std::unique_ptr<SelfCalBoard> MakeTwoPhaseHobrinU(int board_type, std::uint32_t seed) {
  // 11 steps over the 8 s temperature phase last about 0.73 s each, 42 over the 4 s voltage phase
  // about 0.1 s.
  return MakeHobrin("HobrinU", board_type, TwoPhases(11, 42), seed);
}

std::unique_ptr<SelfCalBoard> MakeWilvetRX(std::uint32_t seed) {
  return MakeHobrin("WilvetRX", kWilvetRXType, TwoPhases(20, 30), seed);
}

std::unique_ptr<SelfCalBoard> MakeRulvat(std::uint32_t seed) {
  return std::make_unique<Rulvat>(seed);
}

std::unique_ptr<SelfCalBoard> MakeYostel(std::uint32_t seed, const std::string& id) {
  return std::make_unique<Yostel>(seed, id);
}

std::unique_ptr<SelfCalBoard> MakeZunketC(int board_type, std::uint32_t seed) {
  // With kPerRange an output is measured with the 10 V input range, so `ranges` has to hold
  // dq::kBip10Volts for Correct to find it.
  const SelfCalModel model{
      .items = Items::kPerRange, .ranges = FourRanges(), .outputs = board_type == 0x112 ? 2 : 0};
  return std::make_unique<SelfCalDevice<voUSBBoard>>("ZunketC", model, seed, board_type,
                                                     SerialOf(seed));
}

std::unique_ptr<SelfCalBoard> MakeWilvetA(int board_type, std::uint32_t seed) {
  return std::make_unique<Wilvet<voUSBBoard, voAIUSB, voAOWilvetA>>(
      "WilvetA", board_type, WilvetA(/*with_outputs=*/board_type == 254), seed);
}

std::unique_ptr<SelfCalBoard> MakeVoxWilvetB(int board_type, std::uint32_t seed) {
  return std::make_unique<Wilvet<voxUSBBoard, voxAIUSBHS, voxAOWilvetB>>("WilvetB", board_type,
                                                                         WilvetB(board_type), seed);
}

std::unique_ptr<SelfCalBoard> MakeVoWilvetB(int board_type, std::uint32_t seed) {
  return std::make_unique<Wilvet<voUSBBoard, voAIUSB, voAOWilvetB>>("WilvetB", board_type,
                                                                    WilvetB(board_type), seed);
}

std::unique_ptr<SelfCalBoard> MakeHaldenPCI(std::uint32_t seed) {
  constexpr int kSlot = 3;
  return MakeHalden<haldenPCIBoard>("halden-PCI", kHaldenPCIType, kSlot, seed);
}

std::unique_ptr<SelfCalBoard> MakeHaldenUSB(std::uint32_t seed) {
  return MakeHalden<haldenUSBBoard>("halden-USB", kHaldenUSBType, SerialOf(seed), seed);
}

}  // namespace sim
