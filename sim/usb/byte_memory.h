#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/board.h"
#include "sim/read_fault.h"
#include "sim/write_log.h"

namespace sim {

// The non-volatile memory of a USB or network device. It starts erased, and holds its values
// little-endian.
// The addresses of the bytes of `count` floats from `address` on.
std::vector<std::vector<unsigned>> FloatsAt(int address, std::size_t count);

class ByteMemory {
 public:
  enum class Writes {
    kHold,
    kAreRefused,    // The device reports it.
    kAreIgnored,    // Acknowledged, and the old contents stay.
    kAreCorrupted,  // Acknowledged, and a bit of the last byte is wrong.
  };

  explicit ByteMemory(int size) : bytes_(size, kErased) {}

  // From the host. False where the transfer is refused or lies beyond the memory.
  bool Read(int address, std::uint8_t* bytes, int count) const;
  bool Write(int address, const std::uint8_t* bytes, int count);

  // From inside the device, and at the factory.
  std::uint16_t Word(int address) const;
  float Float(int address) const;
  void PutWord(int address, std::uint16_t value);
  void PutFloat(int address, float value);
  void PutBytes(int address, const std::vector<std::uint8_t>& bytes);
  void Erase(int address, int count);
  std::vector<std::uint8_t> Bytes(int address, int count) const;
  const std::vector<std::uint8_t>& contents() const { return bytes_; }
  // All of it, as a board that begins its `Stored()` with it gives it. Where a store does not hold,
  // the vox pages name it "EEPROM memory", the others "NvRAM".
  StoredRegion Region() const { return CalibrationMemory(bytes_, {"NvRAM", "EEPROM memory"}); }

  // Writes that reach these addresses are acknowledged and lost, whatever `writes` says.
  struct Span {
    int address = 0;
    int count = 0;
  };

  Writes writes = Writes::kHold;
  std::optional<Span> loses;
  // Every byte of every write that is taken, by its address.
  WriteLog log;
  // A read from the host that misreads, and which bytes the host loads.
  mutable ReadFault misread{8};

 private:
  static constexpr std::uint8_t kErased = 0xFF;

  bool Holds(int address, int count) const;

  std::vector<std::uint8_t> bytes_;
};

}  // namespace sim
