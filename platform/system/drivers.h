#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/service.h"

namespace sys {

// The machine's kernel drivers. The machine itself has none: nothing opens, and every request
// fails.
class Drivers {
 public:
  using Handle = int;
  static constexpr Handle kNoHandle = -1;

  struct OpenMode {
    bool read = false;
    bool write = false;
    bool shared = false;
    bool overlapped = false;
  };

  virtual ~Drivers() = default;

  // The path of the `index`th present device of an interface class, counted from 0.
  virtual std::optional<std::string> DevicePath(std::string_view /*interface_class*/,
                                                int /*index*/) {
    return std::nullopt;
  }
  virtual Handle Open(std::string_view /*path*/, OpenMode /*mode*/) { return kNoHandle; }
  virtual void Close(Handle /*handle*/) {}

  // Blocks until the driver has answered, and returns whether the request was carried out. The two
  // buffers may be the same. A driver may write into `input`, and may read `bytes_returned` before
  // it sets it.
  virtual bool Control(Handle /*handle*/, std::uint32_t /*code*/, std::span<std::uint8_t> /*input*/,
                       std::span<std::uint8_t> /*output*/, std::uint32_t& /*bytes_returned*/) {
    return false;
  }
};

template <>
Drivers*& Slot<Drivers>();

// Gives a buffer a 32-bit address for the length of a scope, for a request that carries one. A
// pointer may not fit into 32 bits.
class LentBuffer {
 public:
  explicit LentBuffer(std::span<const std::uint8_t> bytes);
  ~LentBuffer();
  LentBuffer(const LentBuffer&) = delete;
  LentBuffer& operator=(const LentBuffer&) = delete;

  std::uint32_t address() const { return address_; }
  // For drivers. Empty unless a buffer has this address now.
  static std::span<const std::uint8_t> At(std::uint32_t address);

 private:
  std::uint32_t address_;
};

}  // namespace sys
