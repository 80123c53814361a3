#pragma once

#include <cstdint>

#include "device_interface/board.h"
#include "framework/delay.h"

// A board's registers, by their offset from a base, wherever they are mapped.
//
// Each call is one access of the stated width. None waits, and none reports a failure.
class dqCalDevHelper {
 public:
  virtual ~dqCalDevHelper() = default;

  // The 16-bit writes use the low half of `value`.
  virtual void Outw(std::uint32_t offset, std::uint32_t value) = 0;
  virtual void OutwBase(std::uint32_t value) = 0;
  virtual std::uint16_t Inw(std::uint32_t offset) = 0;
  virtual void Outdw(std::uint32_t offset, std::uint32_t value) = 0;
  virtual std::uint32_t Indw(std::uint32_t offset) = 0;
  // In units of 10 microseconds.
  virtual void Delay(std::uint32_t units) = 0;
};

// Registers in port space, reached through the board object.
class dqICCalDevHelper : public dqCalDevHelper {
 public:
  dqICCalDevHelper(dqBoard* board, std::uint32_t base, DQDelay* delay)
      : board_(board), delay_(delay), base_(base) {}

  void Outw(std::uint32_t offset, std::uint32_t value) override;
  void OutwBase(std::uint32_t value) override { Outw(0, value); }
  std::uint16_t Inw(std::uint32_t offset) override;
  void Outdw(std::uint32_t offset, std::uint32_t value) override;
  std::uint32_t Indw(std::uint32_t offset) override;
  void Delay(std::uint32_t units) override { delay_->Delay(units); }

 private:
  dqBoard* board_;
  DQDelay* delay_;
  std::uint32_t base_;
};

// Registers mapped into memory. With a base of 0, offsets are whole bus addresses.
class dqMMCalDevHelper : public dqCalDevHelper {
 public:
  dqMMCalDevHelper(std::uint32_t base, DQDelay* delay) : delay_(delay), base_(base) {}

  void Outw(std::uint32_t offset, std::uint32_t value) override;
  void OutwBase(std::uint32_t value) override { Outw(0, value); }
  std::uint16_t Inw(std::uint32_t offset) override;
  void Outdw(std::uint32_t offset, std::uint32_t value) override;
  std::uint32_t Indw(std::uint32_t offset) override;
  void Delay(std::uint32_t units) override { delay_->Delay(units); }

 private:
  DQDelay* delay_;
  std::uint32_t base_;
};
