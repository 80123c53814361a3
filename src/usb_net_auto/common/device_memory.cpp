/*
 * Reads, writes and compares bytes through two functions supplied at construction, so the callers
 * need not know how the memory is reached.
 */
#include "usb_net_auto/common/device_memory.h"

#include <algorithm>
#include <utility>

DeviceMemory::DeviceMemory(Reader read, Writer write)
    : read_(std::move(read)), write_(std::move(write)) {}

DeviceMemory DeviceMemory::OfBoard(dqBoard& board) {
  // Both functions hold a reference to the board, which must therefore outlive this object and its
  // copies. A transfer of fewer bytes than asked counts as failed.
  return {[&board](int address, std::uint8_t* bytes, int count) {
            return board.MemRead(dq::kDeviceMemory, address, bytes, count) == count;
          },
          [&board](int address, const std::uint8_t* bytes, int count) {
            return board.MemWrite(dq::kDeviceMemory, address, bytes, count) == count;
          }};
}

DeviceMemory DeviceMemory::Retrying() const {
  // Changes a copy, so the original still tries only once.
  DeviceMemory memory = *this;
  memory.retrying_ = true;
  return memory;
}

bool DeviceMemory::ReadBytes(int address, std::span<std::uint8_t> bytes) const {
  // Reads into a buffer of its own, so that the caller's bytes stay untouched unless an attempt
  // succeeds.
  std::vector<std::uint8_t> received(bytes.size());
  const auto attempt = [&] { return read_(address, received.data(), std::ssize(received)); };
  if (!attempt() && !(retrying_ && attempt())) return false;
  std::ranges::copy(received, bytes.begin());
  return true;
}

bool DeviceMemory::WriteBytes(int address, std::span<const std::uint8_t> bytes) const {
  const auto attempt = [&] { return write_(address, bytes.data(), std::ssize(bytes)); };
  return attempt() || (retrying_ && attempt());
}

bool DeviceMemory::HoldsBytes(int address, std::span<const std::uint8_t> bytes) const {
  std::vector<std::uint8_t> stored(bytes.size());
  // A failed read counts as not holding the bytes.
  return ReadBytes(address, stored) && std::ranges::equal(stored, bytes);
}
