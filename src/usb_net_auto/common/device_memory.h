#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "device_interface/board.h"

// A device's own memory: byte addresses, little-endian values.
//
// Each operation is one transfer, true when every byte was moved. A failed read leaves its
// destination as it was. A write is not read back: a device may acknowledge one that it has lost,
// and only Holds tells.
class DeviceMemory {
 public:
  // Through the operations that every board has, as the vox and vo devices need.
  static DeviceMemory OfBoard(dqBoard& board);
  // Through the operations of a device class that has its own.
  template <class Device>
  static DeviceMemory OfDevice(Device& device) {
    return {[&device](int address, std::uint8_t* bytes, int count) {
              return device.MemRead(address, bytes, count);
            },
            [&device](int address, const std::uint8_t* bytes, int count) {
              return device.MemWrite(address, bytes, count);
            }};
  }

  // The same memory, with a second attempt after each failed transfer.
  DeviceMemory Retrying() const;

  bool ReadBytes(int address, std::span<std::uint8_t> bytes) const;
  bool WriteBytes(int address, std::span<const std::uint8_t> bytes) const;

  // Of std::uint8_t, std::uint16_t, std::uint32_t or float.
  template <class Value>
  bool Read(int address, Value& value) const {
    return ReadAll(address, std::span(&value, 1));
  }
  template <class Value>
  bool Write(int address, Value value) const {
    return WriteBytes(address, Pack({value}));
  }
  template <class Value, std::size_t kExtent>
  bool ReadAll(int address, std::span<Value, kExtent> values) const {
    std::vector<std::uint8_t> bytes(values.size_bytes());
    if (!ReadBytes(address, bytes)) return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = Unpack<Value>(&bytes[i * sizeof(Value)]);
    }
    return true;
  }

  // Whether `values` read back as they stand, in one transfer. False also for a failed read.
  template <class Value>
  bool Holds(int address, std::initializer_list<Value> values) const {
    return HoldsBytes(address, Pack(values));
  }
  bool HoldsBytes(int address, std::span<const std::uint8_t> bytes) const;

  // The bytes of a record of values, for one transfer.
  template <class Value>
  static std::vector<std::uint8_t> Pack(std::initializer_list<Value> values) {
    std::vector<std::uint8_t> bytes;
    for (const Value value : values) {
      const std::uint32_t bits = BitsOf(value);
      for (std::size_t i = 0; i < sizeof(Value); ++i) bytes.push_back(bits >> 8 * i & 0xFF);
    }
    return bytes;
  }

 private:
  using Reader = std::function<bool(int address, std::uint8_t* bytes, int count)>;
  using Writer = std::function<bool(int address, const std::uint8_t* bytes, int count)>;

  DeviceMemory(Reader read, Writer write);

  static std::uint32_t BitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }
  static std::uint32_t BitsOf(std::unsigned_integral auto value) { return value; }

  template <class Value>
  static Value Unpack(const std::uint8_t* bytes) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < sizeof(Value); ++i) bits |= std::uint32_t{bytes[i]} << 8 * i;
    if constexpr (std::floating_point<Value>) {
      return std::bit_cast<Value>(bits);
    } else {
      return static_cast<Value>(bits);
    }
  }

  Reader read_;
  Writer write_;
  bool retrying_ = false;
};
