#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "sim/chips/busy_timer.h"
#include "sim/read_fault.h"
#include "sim/write_log.h"

namespace sim {

// A Microwire EEPROM of 256 words of 16 bits, at its pins. It comes erased, with writing disabled.
//
// A command is a start bit, two opcode bits and eight address bits. A read then gives one bit for
// each clock. A write takes sixteen more, and is programmed when the chip is deselected; for the
// 4 ms that this takes the chip hears no command, and holds its output low while it is selected.
class MicrowireEeprom {
 public:
  static constexpr unsigned kWords = 256;

  MicrowireEeprom() { words_.fill(0xFFFF); }

  // The pins.
  void Select(bool selected);
  // One rising edge of the clock.
  void Clock(bool data_in);
  bool DataOut();

  // The contents, for the factory and the judge. A float has its low half at `address`.
  std::uint16_t word(unsigned address) const { return words_.at(address); }
  void SetWord(unsigned address, std::uint16_t word) { words_.at(address) = word; }
  float FloatAt(unsigned address) const;
  void SetFloat(unsigned address, float value);
  // Every word, low byte first.
  std::vector<std::uint8_t> Bytes() const;
  // Writes every word back as `Bytes()` gave it, as a programmer would, protected words included.
  void SetBytes(const std::vector<std::uint8_t>& bytes);
  void PowerCycle();

  // Faults. A protected or stuck word keeps what it holds.
  void WriteProtect() { stuck_words_.set(); }
  void StickWord(unsigned address) { stuck_words_.set(address); }
  // The next write never ends, and changes nothing.
  void StickBusy();
  // Every word programmed, erasures included, by its address.
  WriteLog log;
  ReadFault misread;

 private:
  enum class State { kAwaitingStart, kCommand, kReading, kTakingWord, kWordTaken, kIgnoring };

  void Enter(State state);
  void Execute();
  void Program();

  std::array<std::uint16_t, kWords> words_;
  std::bitset<kWords> stuck_words_;
  BusyTimer programming_;
  bool selected_ = false;
  bool write_enabled_ = false;
  State state_ = State::kAwaitingStart;
  std::uint16_t shifted_ = 0;
  std::uint16_t read_ = 0;  // The word that a read shifts out.
  int bits_ = 0;            // Clocked in this state.
  unsigned address_ = 0;
};

}  // namespace sim
