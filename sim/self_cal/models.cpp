#include "sim/self_cal/models.h"

#include "device_interface/halden_boards.h"
#include "device_interface/net_boards.h"
#include "device_interface/usb_boards.h"
#include "sim/self_cal/self_cal_device.h"

namespace sim {
namespace {

using Items = SelfCalModel::Items;

// The library never asks these four for their type, so any number that is free will do.
constexpr int kHobrinUType = 901;
constexpr int kWilvetRXType = 902;
constexpr int kHaldenPCIType = 903;
constexpr int kHaldenUSBType = 904;

int SerialOf(std::uint32_t seed) { return static_cast<int>(48'000 + seed % 1000); }

SelfCalModel Thermometer() { return {.items = Items::kOneCall, .temperature = true}; }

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

template <class Device>
std::unique_ptr<SelfCalBoard> MakeHalden(const std::string& name, int board_type, int number,
                                         std::uint32_t seed) {
  const SelfCalModel model{
      .ranges = {dq::kBip10Volts, dq::kBip5Volts, dq::kBip2Volts, dq::kBip1Volts}};
  auto board = std::make_unique<SelfCalDevice<Device>>(name, model, seed, board_type, number);
  board->template FitSelfCalInput<haldenAI>(16, 16);
  return board;
}

class Rulvat final : public SelfCalDevice<voxRulvatBoard> {
 public:
  explicit Rulvat(std::uint32_t seed) : SelfCalDevice("Rulvat", Thermometer(), seed) {
    usb_serial_no_ = SerialOf(seed);
  }
};

class Yostel final : public SelfCalDevice<yostel::voxYostelBoard> {
 public:
  Yostel(std::uint32_t seed, const std::string& id)
      : SelfCalDevice("Yostel", Thermometer(), seed), device_id_(id) {
    mac_ = {0x02, 0x00, 0x00, 0xC2, 0x00, static_cast<std::uint8_t>(seed)};
  }

  const dqErrResult& GetDeviceId(char* text, int size) override {
    if (CallFails()) return Fail(dq::kErrNotResponding);
    device_id_.copy(text, size);
    return Succeed();
  }

 private:
  std::string device_id_;
};

}  // namespace

std::unique_ptr<SelfCalBoard> MakeHobrinU(std::uint32_t seed) {
  return MakeHobrin("HobrinU", kHobrinUType, Thermometer(), seed);
}

std::unique_ptr<SelfCalBoard> MakeTwoPhaseHobrinU(int board_type, std::uint32_t seed) {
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

std::unique_ptr<SelfCalBoard> MakeHaldenPCI(std::uint32_t seed) {
  constexpr int kSlot = 3;
  return MakeHalden<haldenPCIBoard>("halden-PCI", kHaldenPCIType, kSlot, seed);
}

std::unique_ptr<SelfCalBoard> MakeHaldenUSB(std::uint32_t seed) {
  return MakeHalden<haldenUSBBoard>("halden-USB", kHaldenUSBType, SerialOf(seed), seed);
}

}  // namespace sim
