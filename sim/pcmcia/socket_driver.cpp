/*
 * Plays the driver against a card image in memory. Open notes in sockets_served_ which socket a
 * handle serves, and Control looks that up, so a handle must be open before a request. Control
 * then tests the buffer sizes and, where the card itself is touched, the socket, before handing
 * over to Read, Write or Inform. The switches in faults are read at the stage they spoil, so they
 * can change between calls.
 */
#include "sim/pcmcia/socket_driver.h"

#include <algorithm>
#include <utility>

namespace sim {
namespace {

constexpr std::string_view kPlainName = R"(\\.\DQKR32)";
constexpr std::string_view kInterfaceClass = "{5c1d7e42-8b36-4f0a-9d57-2e6a41c3b8f9}";
constexpr std::size_t kImageSize = std::tuple_size_v<AttributeMemory::Bytes>;

// A request of the NT driver: device type 0x8678, buffered, any access.
constexpr std::uint32_t NtCode(std::uint32_t function) { return 0x8678U << 16 | function << 2; }

enum Request : std::uint32_t {
  k9xRead = 0x100A,
  k9xWrite = 0x100B,
  k9xInformation = 0x100F,
  k9xConfigByte = 0x1010,
  // The 9x codes stand as they are, while these are composed: function 0x80A gives 0x86780000 |
  // 0x2028 = 0x86782028.
  kNtRead = NtCode(0x80A),
  kNtInformation = NtCode(0x80F),
  kNtConfigByte = NtCode(0x810),
  kNtWrite = NtCode(0x818),
};

std::string InstancePath(std::uint32_t socket) {
  return R"(\\?\pcmcia#dqkr32#)" + std::to_string(socket);
}

// Little-endian, and the index counts words: index 3 takes bytes 12 to 15. Nothing here checks the
// length, so callers test the sizes first.
std::uint32_t Word(std::span<const std::uint8_t> buffer, std::size_t index) {
  std::uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word |= std::uint32_t{buffer[4 * index + i]} << 8 * i;
  return word;
}

void SetWord(std::span<std::uint8_t> buffer, std::size_t index, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) buffer[4 * index + i] = word >> 8 * i & 0xFF;
}

}  // namespace

SocketDriver::SocketDriver(AttributeMemory& card, std::function<bool()> call_fails)
    : card_(card), call_fails_(std::move(call_fails)) {}

// The system lists them in no particular order.
std::vector<std::uint32_t> SocketDriver::Instances() const {
  if (faults.no_driver) return {};
  // DevicePath's index is a place in this list, not a socket number: index 0 gives socket 2.
  // Without socket 1 the list is {2, 0}, so index 2 finds nothing.
  std::vector<std::uint32_t> sockets = {2, 0, 1};
  if (faults.no_instance) std::erase(sockets, socket);
  return sockets;
}

std::optional<std::string> SocketDriver::DevicePath(std::string_view interface_class, int index) {
  if (call_fails_()) return std::nullopt;
  const std::vector<std::uint32_t> sockets = Instances();
  if (interface_class != kInterfaceClass || index >= std::ssize(sockets)) return std::nullopt;
  return InstancePath(sockets[index]);
}

sys::Drivers::Handle SocketDriver::Open(std::string_view path, OpenMode /*mode*/) {
  if (call_fails_() || faults.no_driver) return kNoHandle;
  std::optional<std::uint32_t> served;
  for (const std::uint32_t instance : Instances()) {
    if (path == InstancePath(instance)) served = instance;
  }
  if (!served && path != kPlainName) return kNoHandle;
  sockets_served_[++last_handle_] = served;
  return last_handle_;
}

bool SocketDriver::Control(Handle handle, std::uint32_t code, Buffer input, Buffer output,
                           std::uint32_t& bytes_returned) {
  requests.push_back(code);
  if (call_fails_() || !sockets_served_.contains(handle)) return false;
  const auto sized = [&](std::size_t in, std::size_t out) {
    return input.size() == in && output.size() == out;
  };
  switch (code) {
    case k9xRead:
      bytes_returned = 0xFFFFFFFF;
      // Word 0 names the socket and must be tested before Read, which writes the image over it:
      // this request gets its answer in the input buffer.
      return sized(kImageSize, 0) && Reaches(handle, Word(input, 0)) && Read(input);
    case kNtRead:
      bytes_returned = kImageSize;
      return sized(kImageSize, kImageSize) && Reaches(handle, Word(input, 0)) && Read(output);
    case k9xWrite:
      // The input is all image, so bytes_returned brings the socket in and takes the result out.
      // Reaches must come before Write, which overwrites it.
      return sized(kImageSize, 0) && Reaches(handle, bytes_returned) &&
             Write(input, bytes_returned);
    case kNtWrite:
      return sized(16, 0) && Word(input, 1) == kImageSize && Word(input, 2) == 0 &&
             Reaches(handle, Word(input, 3)) &&
             Write(sys::LentBuffer::At(Word(input, 0)), bytes_returned);
    case k9xInformation:
      return sized(8, 0) && Inform(handle, Word(input, 0), input);
    case kNtInformation:
      return sized(12, 12) && Inform(handle, Word(input, 0), output);
    case k9xConfigByte:
    case kNtConfigByte:
      if (!sized(8, 0) || !Reaches(handle, Word(input, 0))) return false;
      config_byte = static_cast<std::uint8_t>(Word(input, 1));
      return true;
    default:
      return false;
  }
}

// The handle must be known, or at throws; Control sees to that. With the card in socket 1, a
// handle for socket 2 fails even when 1 is wanted.
bool SocketDriver::Reaches(Handle handle, std::uint32_t wanted) const {
  return wanted == socket && sockets_served_.at(handle).value_or(socket) == socket;
}

bool SocketDriver::Read(Buffer image) {
  if (++reads_ == faults.failing_read) return false;
  std::ranges::copy(card_.bytes, image.begin());
  for (const unsigned place : card_.DataPlaces()) {
    image[place] = static_cast<std::uint8_t>(card_.misread.Read(place, card_.bytes[place]));
  }
  return true;
}

bool SocketDriver::Write(std::span<const std::uint8_t> image, std::uint32_t& result) {
  if (faults.write_fails || image.size() != kImageSize) return false;
  // Refused and lost writes both return true and leave the card as it was. A refused one shows in
  // a result of 1, a lost one gives 0.
  result = faults.write_refused ? 1 : 0;
  if (faults.write_refused || faults.write_lost) return true;
  for (unsigned i = 0; i < image.size(); ++i) card_.misread.Wrote(i);
  card_.Write(image);
  if (faults.corrupted_byte) card_.bytes.at(*faults.corrupted_byte) ^= 0x04;
  return true;
}

bool SocketDriver::Inform(Handle handle, std::uint32_t wanted, Buffer answer) {
  if (faults.information_fails) return false;
  // A handle for one socket answers for that one, whatever was wanted. With the card in socket 1,
  // a plain handle asked about 2 gets a port base of 0.
  const std::uint32_t served = sockets_served_.at(handle).value_or(wanted);
  SetWord(answer, 0, served == socket ? kIOBase : 0);
  SetWord(answer, 1, 11);  // The interrupt line.
  if (answer.size() == 12) SetWord(answer, 2, served);
  return true;
}

}  // namespace sim
