#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sim/self_cal/self_cal_board.h"

// The devices that calibrate themselves.
namespace sim {

std::unique_ptr<SelfCalBoard> MakeHobrinU(std::uint32_t seed);
// Board types 187 and 188, which have voltage channels too.
std::unique_ptr<SelfCalBoard> MakeTwoPhaseHobrinU(int board_type, std::uint32_t seed);
std::unique_ptr<SelfCalBoard> MakeWilvetRX(std::uint32_t seed);
std::unique_ptr<SelfCalBoard> MakeRulvat(std::uint32_t seed);
// `id` is the name that its owner has given it, if any.
std::unique_ptr<SelfCalBoard> MakeYostel(std::uint32_t seed, const std::string& id = {});
// Of board types 0x110 to 0x112 the last has outputs.
std::unique_ptr<SelfCalBoard> MakeZunketC(int board_type, std::uint32_t seed);
// Of board types 253 and 254, and of 208 and 209, the second has outputs. Stored() begins with the
// device memory.
std::unique_ptr<SelfCalBoard> MakeWilvetA(int board_type, std::uint32_t seed);
std::unique_ptr<SelfCalBoard> MakeVoxWilvetB(int board_type, std::uint32_t seed);
std::unique_ptr<SelfCalBoard> MakeVoWilvetB(int board_type, std::uint32_t seed);
std::unique_ptr<SelfCalBoard> MakeHaldenPCI(std::uint32_t seed);
std::unique_ptr<SelfCalBoard> MakeHaldenUSB(std::uint32_t seed);

}  // namespace sim
