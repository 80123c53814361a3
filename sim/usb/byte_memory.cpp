/*
 * Models a device's byte-addressed memory with faults that can be switched on. Read and Write are
 * the device's path and pass through the misread, loss and write-mode settings; the other
 * accessors reach the stored bytes directly and throw on a bad address.
 */
#include "sim/usb/byte_memory.h"

#include <algorithm>
#include <bit>

namespace sim {

// Lists the byte addresses of consecutive floats: address 16 and count 2 give 16 to 19 and 20 to
// 23.
std::vector<std::vector<unsigned>> FloatsAt(int address, std::size_t count) {
  std::vector<std::vector<unsigned>> floats(count);
  for (std::vector<unsigned>& each : floats) {
    for (unsigned byte = 0; byte < sizeof(float); ++byte) {
      each.push_back(static_cast<unsigned>(address++));
    }
  }
  return floats;
}

bool ByteMemory::Holds(int address, int count) const {
  // Subtracting the address avoids the overflow that address + count could cause. An empty block
  // is refused.
  return address >= 0 && count > 0 && count <= std::ssize(bytes_) - address;
}

bool ByteMemory::Read(int address, std::uint8_t* bytes, int count) const {
  if (!Holds(address, count)) return false;
  for (int i = 0; i < count; ++i) {
    bytes[i] = static_cast<std::uint8_t>(misread.Read(address + i, bytes_[address + i]));
  }
  return true;
}

bool ByteMemory::Write(int address, const std::uint8_t* bytes, int count) {
  if (!Holds(address, count) || writes == Writes::kAreRefused) return false;
  // misread is told of each accepted write, even one that is dropped below.
  for (int i = 0; i < count; ++i) misread.Wrote(address + i);
  // Any overlap drops the whole block but still reports success. With 4 bytes lost at 10, a write
  // at 13 vanishes and one at 14 does not.
  if (loses && address < loses->address + loses->count && loses->address < address + count) {
    return true;
  }
  if (writes == Writes::kAreIgnored) return true;
  for (int i = 0; i < count; ++i) {
    // The log learns whether the byte would change; if it loses the byte, the old value stays.
    if (!log.Loses(address + i, bytes_[address + i] != bytes[i])) bytes_[address + i] = bytes[i];
  }
  // Flips the lowest bit of the block's last byte, and the caller still sees success.
  if (writes == Writes::kAreCorrupted) bytes_[address + count - 1] ^= 0x01;
  return true;
}

std::uint16_t ByteMemory::Word(int address) const {
  return bytes_.at(address) | bytes_.at(address + 1) << 8;
}

float ByteMemory::Float(int address) const {
  // The low word comes first, so 1.0 is stored as 00 00 80 3F.
  return std::bit_cast<float>(Word(address) | std::uint32_t{Word(address + 2)} << 16);
}

void ByteMemory::PutWord(int address, std::uint16_t value) {
  bytes_.at(address) = value & 0xFF;
  bytes_.at(address + 1) = value >> 8;
}

void ByteMemory::PutFloat(int address, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  PutWord(address, bits & 0xFFFF);
  PutWord(address + 2, bits >> 16);
}

void ByteMemory::PutBytes(int address, const std::vector<std::uint8_t>& bytes) {
  for (const std::uint8_t byte : bytes) bytes_.at(address++) = byte;
}

void ByteMemory::Erase(int address, int count) {
  PutBytes(address, std::vector<std::uint8_t>(count, kErased));
}

std::vector<std::uint8_t> ByteMemory::Bytes(int address, int count) const {
  std::vector<std::uint8_t> bytes(count);
  for (std::uint8_t& byte : bytes) byte = bytes_.at(address++);
  return bytes;
}

}  // namespace sim
