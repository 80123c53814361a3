/*
 * Decodes the pin-level protocol as a state machine. Clock() shifts bits in and counts them,
 * Execute() acts on the ten command bits, and Select() programs a complete word when the chip is
 * deselected. Each change of state through Enter() clears the shift register and bit count, so
 * every phase starts counting from zero. While programming runs, clocks are ignored.
 */
#include "sim/chips/microwire_eeprom.h"

#include <bit>

namespace sim {
namespace {

constexpr int kAddressBits = 8;
constexpr int kCommandBits = 2 + kAddressBits;
constexpr int kWordBits = 16;
constexpr std::chrono::milliseconds kProgrammingTime{4};

enum class Opcode { kExtended = 0b00, kWrite = 0b01, kRead = 0b10, kErase = 0b11 };
// An extended command is told by the top two bits of its address.
constexpr unsigned kDisableWrite = 0b00;
constexpr unsigned kEnableWrite = 0b11;

}  // namespace

void MicrowireEeprom::Select(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  // This must come before Enter(), which clears the word in shifted_. With writing disabled the
  // word is dropped and no busy time starts.
  if (state_ == State::kWordTaken && write_enabled_) Program();
  Enter(State::kAwaitingStart);
}

void MicrowireEeprom::Clock(bool data_in) {
  if (!selected_ || programming_.Busy()) return;
  switch (state_) {
    case State::kAwaitingStart:
      if (data_in) Enter(State::kCommand);
      break;
    case State::kCommand:
      shifted_ = shifted_ << 1 | data_in;
      if (++bits_ == kCommandBits) Execute();
      break;
    case State::kReading:
      if (++bits_ > kWordBits) Enter(State::kIgnoring);
      break;
    case State::kTakingWord:
      shifted_ = shifted_ << 1 | data_in;
      if (++bits_ == kWordBits) state_ = State::kWordTaken;
      break;
    // Leaving kWordTaken is what cancels the write, since Select() programs from that state alone.
    case State::kWordTaken:  // A frame that is too long is dropped.
    case State::kIgnoring:
      Enter(State::kIgnoring);
      break;
  }
}

// In a read, bits_ is 0 before the first clock, and shifting the 16-bit word by 16 gives the dummy
// zero. The first clock then brings out bit 15 and the sixteenth bit 0.
bool MicrowireEeprom::DataOut() {
  if (!selected_) return true;  // The line is pulled up.
  // A dummy zero comes before the word.
  if (state_ == State::kReading) return (read_ >> (kWordBits - bits_) & 1) != 0;
  return !programming_.Busy();
}

float MicrowireEeprom::FloatAt(unsigned address) const {
  return std::bit_cast<float>(std::uint32_t{word(address + 1)} << 16 | word(address));
}

void MicrowireEeprom::SetFloat(unsigned address, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  SetWord(address, static_cast<std::uint16_t>(bits));
  SetWord(address + 1, static_cast<std::uint16_t>(bits >> 16));
}

std::vector<std::uint8_t> MicrowireEeprom::Bytes() const {
  std::vector<std::uint8_t> bytes;
  for (const std::uint16_t word : words_) {
    bytes.push_back(static_cast<std::uint8_t>(word));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return bytes;
}

// Does not go through Select(), which would program a word still waiting. Contents and faults
// survive.
void MicrowireEeprom::PowerCycle() {
  programming_.Stop();
  selected_ = false;
  write_enabled_ = false;
  Enter(State::kAwaitingStart);
}

void MicrowireEeprom::StickBusy() {
  // Stopped first, because a timer stuck while running would stay busy at once, not from the next
  // write.
  programming_.Stop();
  programming_.Stick();
  WriteProtect();
}

void MicrowireEeprom::Enter(State state) {
  state_ = state;
  shifted_ = 0;
  bits_ = 0;
}

void MicrowireEeprom::Execute() {
  // For example, 0x205 is opcode 0b10, a read, of address 5.
  address_ = shifted_ % kWords;
  switch (static_cast<Opcode>(shifted_ >> kAddressBits)) {
    case Opcode::kRead:
      read_ = misread.Read(address_, words_[address_]);
      return Enter(State::kReading);
    case Opcode::kWrite:
      misread.Wrote(address_);
      return Enter(State::kTakingWord);
    case Opcode::kErase:
      misread.Wrote(address_);
      Enter(State::kWordTaken);
      // Set after Enter(), which would clear it. An erasure is then programmed like a written word
      // of ones.
      shifted_ = 0xFFFF;
      return;
    case Opcode::kExtended:
      if (address_ >> (kAddressBits - 2) == kEnableWrite) write_enabled_ = true;
      if (address_ >> (kAddressBits - 2) == kDisableWrite) write_enabled_ = false;
      return Enter(State::kIgnoring);
  }
}

void MicrowireEeprom::Program() {
  // The log is asked first, so it also hears of writes to stuck words.
  if (!log.Loses(address_, words_[address_] != shifted_) && !stuck_words_[address_]) {
    words_[address_] = shifted_;
  }
  programming_.Start(kProgrammingTime);
}

void MicrowireEeprom::SetBytes(const std::vector<std::uint8_t>& bytes) {
  // Stops at the shorter of the two, ignoring an odd last byte. It bypasses Program(), so nothing
  // is logged.
  for (unsigned address = 0; address < kWords && 2 * address + 1 < bytes.size(); ++address) {
    words_[address] = static_cast<std::uint16_t>(bytes[2 * address] | bytes[2 * address + 1] << 8);
  }
}

}  // namespace sim
