#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/system/drivers.h"
#include "sim/pcmcia/attribute_memory.h"

namespace sim {

// The kernel driver DQKR32 on a machine with three sockets, one of which holds a card.
//
// It answers the requests of Windows 9x and of NT alike, and refuses a request whose buffers are
// not of the right size. Under its plain name it serves every socket; each enumerated instance
// serves only its own.
class SocketDriver final : public sys::Drivers {
 public:
  static constexpr std::uint32_t kIOBase = 0x340;

  struct Faults {
    bool no_driver = false;
    bool no_instance = false;  // For the card's socket.
    int failing_read = 0;      // Counted from 1.
    bool information_fails = false;
    bool write_fails = false;                        // The request itself.
    bool write_refused = false;                      // The request gives a nonzero result.
    bool write_lost = false;                         // Yet reported as done.
    std::optional<std::size_t> corrupted_byte = {};  // An offset at which a write flips a bit.
  };

  // `call_fails` is asked once for each look-up of a path, each opening and each request.
  explicit SocketDriver(
      AttributeMemory& card, std::function<bool()> call_fails = [] { return false; });

  std::optional<std::string> DevicePath(std::string_view interface_class, int index) override;
  Handle Open(std::string_view path, OpenMode mode) override;
  void Close(Handle handle) override { sockets_served_.erase(handle); }
  bool Control(Handle handle, std::uint32_t code, std::span<std::uint8_t> input,
               std::span<std::uint8_t> output, std::uint32_t& bytes_returned) override;

  std::size_t open_handles() const { return sockets_served_.size(); }

  std::uint32_t socket = 1;  // The card's.
  Faults faults;
  std::vector<std::uint32_t> requests;  // The code of each so far.
  std::optional<std::uint8_t> config_byte;

 private:
  using Buffer = std::span<std::uint8_t>;

  std::vector<std::uint32_t> Instances() const;
  bool Reaches(Handle handle, std::uint32_t wanted) const;
  bool Read(Buffer image);
  bool Write(std::span<const std::uint8_t> image, std::uint32_t& result);
  bool Inform(Handle handle, std::uint32_t wanted, Buffer answer);

  AttributeMemory& card_;
  std::function<bool()> call_fails_;
  std::map<Handle, std::optional<std::uint32_t>> sockets_served_;  // Nothing stands for all.
  Handle last_handle_ = 0;
  int reads_ = 0;
};

}  // namespace sim
