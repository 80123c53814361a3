#pragma once

#include <cstdint>

#include "device_interface/board.h"

// The operation registers of a PCI controller, which start at base address 0.
class dqPCICtlrRegister {
 public:
  explicit dqPCICtlrRegister(std::uint32_t address) : base(address) {}
  virtual ~dqPCICtlrRegister() = default;

 protected:
  std::uint32_t base;
};

// The byte-wide NVRAM behind an AMCC S5933 controller. An access takes 2 or 3 ms.
//
// A write reports nothing: read the byte back to know that it held. A controller that stays busy
// for a second has failed for good: from then on nothing is written, and every byte reads 0.
class dqPCIMCSR : public dqPCICtlrRegister {
 public:
  dqPCIMCSR(dqBoard* owner, std::uint32_t address) : dqPCICtlrRegister(address), board(owner) {}

  // Returns 1.
  int Write(std::uint8_t value, std::uint32_t address);
  std::uint8_t Read(std::uint32_t address);
  bool failed() const { return failed_; }

 private:
  void SetAddress(std::uint32_t address);
  void WriteDataByte(std::uint8_t value);
  std::uint8_t ReadDataByte();
  void StartWrite();
  void StartRead();
  // Returns false once the controller has failed.
  bool WaitReady();
  void WriteControl(std::uint8_t code);

  dqBoard* board;
  bool failed_ = false;
};

// The working copy of one byte of the NVRAM: a trim code, or a quarter of a reference voltage.
class dqPCICalCoeff {
 public:
  explicit dqPCICalCoeff(std::uint32_t address) : address_(address) {}

  int Write(dqPCIMCSR* nvram) const { return nvram->Write(value, address_); }
  std::uint8_t Read(dqPCIMCSR* nvram) { return value = nvram->Read(address_); }

  std::uint8_t value = 0;

 private:
  std::uint32_t address_;
};
