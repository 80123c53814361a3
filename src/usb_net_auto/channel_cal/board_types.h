#pragma once

// The device library's model ids of the Hobrin, Ethernet and older USB devices.
namespace board_type {

constexpr int kHobrinM = 122;
constexpr int kHobrinQ = 125;
constexpr int kHobrinZunketA = 129;
constexpr int kLudremA = 142;
constexpr int kHobrinK[] = {130, 248};
constexpr int kOlderUsb[] = {117, 135, 226};

}  // namespace board_type
