#include "manual/pcmcia/socket.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "framework/system_version.h"

namespace {

constexpr char kDriverPath[] = R"(\\.\DQKR32)";
constexpr char kDriverInterface[] = "{5c1d7e42-8b36-4f0a-9d57-2e6a41c3b8f9}";

struct RequestSet {
  std::uint32_t read;
  std::uint32_t write;
  std::uint32_t information;
  std::uint32_t config_byte;
};
constexpr RequestSet kWin9x = {0x100A, 0x100B, 0x100F, 0x1010};
constexpr RequestSet kNt = {0x86782028, 0x86782060, 0x8678203C, 0x86782040};

constexpr std::uint32_t kWin9xReadComplete = 0xFFFFFFFF;
constexpr std::uint32_t kRequestFailed = 0xFFFFFFFF;
constexpr std::size_t kWordSize = 4;

sys::Drivers& Drivers() { return sys::Use<sys::Drivers>(); }

std::vector<std::uint8_t> Pack(std::initializer_list<std::uint32_t> words) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint32_t word : words) {
    for (const int shift : {0, 8, 16, 24}) bytes.push_back(word >> shift & 0xFF);
  }
  return bytes;
}

std::uint32_t WordOf(std::span<const std::uint8_t> bytes, std::size_t index) {
  return cis::LittleEndian(bytes.subspan(index * kWordSize, kWordSize));
}

}  // namespace

Socket::~Socket() { CloseDriver(); }

void Socket::CloseDriver() {
  if (driver_ != sys::Drivers::kNoHandle) Drivers().Close(driver_);
  driver_ = sys::Drivers::kNoHandle;
}

std::optional<std::uint32_t> Socket::Request(std::uint32_t code, std::span<std::uint8_t> buffer,
                                             Answer answer, std::uint32_t preset) {
  if (driver_ == sys::Drivers::kNoHandle) return std::nullopt;
  const auto output = answer == Answer::kInOutput ? buffer : std::span<std::uint8_t>();
  std::uint32_t bytes_returned = preset;
  if (!Drivers().Control(driver_, code, buffer, output, bytes_returned)) return std::nullopt;
  return bytes_returned;
}

std::optional<std::uint32_t> Socket::RequestImage(std::uint32_t code, Answer answer) {
  // The request overwrites the start of its buffer with the socket number, so it gets a copy.
  cis::Image buffer = image_;
  std::ranges::copy(Pack({number_}), buffer.begin());
  const auto bytes_returned = Request(code, buffer, answer);
  if (bytes_returned) image_ = buffer;
  return bytes_returned;
}

std::optional<std::uint32_t> Socket::RequestConfigByte(std::uint32_t code, std::uint8_t value) {
  auto buffer = Pack({number_ & 0xFFFF, value});
  return Request(code, buffer);
}

Win95Socket::Win95Socket(std::uint32_t number) : Socket(number) {
  driver_ = Drivers().Open(kDriverPath, {});
  ReadAttributeMemory();
  auto information = Pack({number_, 0});
  if (Request(kWin9x.information, information)) io_base_ = WordOf(information, 0);
}

bool Win95Socket::ReadAttributeMemory() {
  const auto bytes_returned = RequestImage(kWin9x.read, Answer::kInInput);
  if (bytes_returned == kWin9xReadComplete) read_status_ = true;
  return bytes_returned.has_value();
}

bool Win95Socket::WriteConfigByte(std::uint8_t value) {
  return RequestConfigByte(kWin9x.config_byte, value).has_value();
}

std::uint32_t Win95Socket::WriteAttributeMemory() {
  // The image fills the buffer, so the socket number travels in the count of bytes.
  return Request(kWin9x.write, image_, Answer::kInInput, number_).value_or(kRequestFailed);
}

WinNTSocket::WinNTSocket(std::uint32_t number) : Socket(number) {
  OpenDevice();
  ReadAttributeMemory();
  if (const auto information = AskInformation()) io_base_ = information->io_base;
}

void WinNTSocket::OpenDevice() {
  if (!IsWinNT5()) {
    driver_ = Drivers().Open(kDriverPath, {.read = true, .overlapped = true});
    return;
  }
  for (int index = 0; const auto path = Drivers().DevicePath(kDriverInterface, index); ++index) {
    driver_ = Drivers().Open(*path, {.read = true, .write = true, .shared = true});
    const auto information = AskInformation();
    if (information && information->socket_served == number_) return;
    CloseDriver();
  }
}

std::optional<WinNTSocket::Information> WinNTSocket::AskInformation() {
  auto buffer = Pack({number_, 0, 0});
  if (!Request(kNt.information, buffer, Answer::kInOutput)) return std::nullopt;
  return Information{WordOf(buffer, 0), WordOf(buffer, 2)};
}

bool WinNTSocket::ReadAttributeMemory() {
  if (!RequestImage(kNt.read, Answer::kInOutput)) return false;
  read_status_ = true;
  return true;
}

bool WinNTSocket::WriteConfigByte(std::uint8_t value) {
  return RequestConfigByte(kNt.config_byte, value).has_value();
}

std::uint32_t WinNTSocket::WriteAttributeMemory() {
  const sys::LentBuffer image(image_);
  auto buffer = Pack({image.address(), cis::kImageSize, 0, number_});
  return Request(kNt.write, buffer).value_or(kRequestFailed);
}

std::unique_ptr<Socket> MakeSocket(std::uint32_t number, bool nt_requests) {
  if (nt_requests) return std::make_unique<WinNTSocket>(number);
  return std::make_unique<Win95Socket>(number);
}
