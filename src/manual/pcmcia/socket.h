#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "manual/pcmcia/card_image.h"
#include "platform/system/drivers.h"

// One PCMCIA socket, reached through the kernel driver: an image of its card's attribute memory,
// and the card's port address.
//
// A subclass opens the driver, reads the image and asks for the port address when it is
// constructed. Any of these may fail, and so may every later request; each reports for itself.
class Socket {
 public:
  virtual ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Returns false, leaving the image as it was, when the card could not be read.
  [[nodiscard]] virtual bool ReadAttributeMemory() = 0;
  // Whether the driver has ever marked a read as complete.
  bool ReadStatus() const { return read_status_; }
  // Nothing when the driver did not tell. No port may be touched then.
  std::optional<std::uint32_t> IOBase() const { return io_base_; }
  virtual bool WriteConfigByte(std::uint8_t value) = 0;
  // Sends the whole image to the card. Returns 0 when the driver reports success, which does not
  // prove that the card holds it.
  [[nodiscard]] virtual std::uint32_t WriteAttributeMemory() = 0;

  cis::Image& image() { return image_; }

 protected:
  // Whether the driver answers in an output buffer, or by overwriting the input.
  enum class Answer { kInInput, kInOutput };

  explicit Socket(std::uint32_t number) : number_(number) {}

  void CloseDriver();
  // These three return the driver's count of bytes, or nothing when the request failed.
  std::optional<std::uint32_t> Request(std::uint32_t code, std::span<std::uint8_t> buffer,
                                       Answer answer = Answer::kInInput, std::uint32_t preset = 0);
  std::optional<std::uint32_t> RequestImage(std::uint32_t code, Answer answer);
  std::optional<std::uint32_t> RequestConfigByte(std::uint32_t code, std::uint8_t value);

  std::uint32_t number_;
  bool read_status_ = false;
  cis::Image image_{};
  std::optional<std::uint32_t> io_base_;
  sys::Drivers::Handle driver_ = sys::Drivers::kNoHandle;
};

// With the requests of the Windows 9x driver.
class Win95Socket final : public Socket {
 public:
  explicit Win95Socket(std::uint32_t number);

  bool ReadAttributeMemory() override;
  bool WriteConfigByte(std::uint8_t value) override;
  std::uint32_t WriteAttributeMemory() override;
};

// With the requests of the NT driver. From NT 5 on it has an instance for each socket.
class WinNTSocket final : public Socket {
 public:
  explicit WinNTSocket(std::uint32_t number);

  bool ReadAttributeMemory() override;
  bool WriteConfigByte(std::uint8_t value) override;
  std::uint32_t WriteAttributeMemory() override;

 private:
  struct Information {
    std::uint32_t io_base;
    std::uint32_t socket_served;
  };

  void OpenDevice();
  std::optional<Information> AskInformation();
};

std::unique_ptr<Socket> MakeSocket(std::uint32_t number, bool nt_requests);
