/*
 * Supplies the base behaviour of a board: a number of its own, access to ports and memory through
 * sys::Ports, a table of configuration items, and a refusal for many operations that depend on the
 * hardware. Boards enter a shared list when constructed and leave it when destroyed, and FindBoard
 * searches that list by number.
 */
#include "device_interface/board.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "device_interface/converters.h"
#include "platform/dqw32/library_state.h"
#include "platform/system/bus.h"
#include "platform/system/clock.h"

namespace {

// Created on first use, so it is ready even for a board constructed during static initialization.
// The list does not own the boards.
std::vector<dqBoard*>& LivingBoards() {
  static std::vector<dqBoard*> boards;
  return boards;
}

// Gives the lowest number not in use: with boards 0 and 2 alive the next one gets 1. The number of
// a destroyed board is given out again.
int FreeUserNum() {
  int number = 0;
  while (dqw32::FindBoard(number) != nullptr) ++number;
  return number;
}

// Clears the error of an earlier operation first, because the callers return err_ or leave it to
// be read afterwards.
sys::Ports& PortsFor(dqBoard& board) {
  board.Succeed();  // The bus reports no failure.
  return sys::Use<sys::Ports>();
}

struct OutputRange {
  int code;
  double lowest;
  double span;
};

// The ranges of the outputs that are set in engineering units.
constexpr OutputRange kOutputRanges[] = {
    {dq::kBip10Volts, -10.0, 20.0},
    {dq::k0To20Milliamps, 0.0, 20.0},
};

}  // namespace

dqBoard* dqw32::FindBoard(int user_num) {
  const auto found = std::ranges::find(LivingBoards(), user_num, &dqBoard::UserNum);
  return found != LivingBoards().end() ? *found : nullptr;
}

dqBoard::dqBoard(int board_type, std::uint32_t base_address, int irq_line, int io_space, int id)
    : board_type_(board_type),
      base_address_(base_address),
      irq_line_(irq_line),
      io_space_(io_space),
      id_(id),
      user_num_(FreeUserNum()) {
  // Comes after FreeUserNum has run in the initializer list, so the search for a number never
  // meets this half-built board.
  LivingBoards().push_back(this);
}

dqBoard::~dqBoard() { std::erase(LivingBoards(), this); }

// A board without the converter reports 0, which FromEngUnits takes as having no outputs.
unsigned dqBoard::AIBitness() const { return ai_ ? ai_->Bitness() : 0; }
unsigned dqBoard::AOBitness() const { return ao_ ? ao_->Bitness() : 0; }
unsigned dqBoard::AINumChans() const { return ai_ ? ai_->NumChans() : 0; }
unsigned dqBoard::AONumChans() const { return ao_ ? ao_->NumChans() : 0; }

const dqErrResult& dqBoard::AIn(int, int, std::uint16_t*) { return Unsupported(); }
const dqErrResult& dqBoard::AOut(int, int, std::uint16_t) { return Unsupported(); }
std::uint16_t dqBoard::DACOffsetCalCode(int) { return Unsupported(0); }
std::uint16_t dqBoard::DACGainCalCode(int) { return Unsupported(0); }
const dqErrResult& dqBoard::TIn(int, int, float*, int) { return Unsupported(); }

const dqErrResult& dqBoard::FromEngUnits(int range, float value, std::uint16_t* code) {
  if (AOBitness() == 0) return Unsupported();
  const auto* limits = std::ranges::find(kOutputRanges, range, &OutputRange::code);
  // On this path, as on the one above, the caller's code is left untouched.
  if (limits == std::end(kOutputRanges)) return Fail(dq::kErrBadRange);

  const double counts = 1u << AOBitness();
  // With 12 bits and a range of -10 to 10 V, 2.5 V gives 12.5 * 4096 / 20 = 2560. The top of the
  // range, 10 V, gives 4096, one more than fits, so the result is clamped to 4095.
  const double nearest = std::round((value - limits->lowest) * counts / limits->span);
  *code = static_cast<std::uint16_t>(std::clamp(nearest, 0.0, counts - 1));
  return Succeed();
}

const dqErrResult& dqBoard::Hout(std::uint32_t port, std::uint8_t value) {
  PortsFor(*this).Out8(port, value);
  return err_;
}

const dqErrResult& dqBoard::Houtw(std::uint32_t port, std::uint16_t value) {
  PortsFor(*this).Out16(port, value);
  return err_;
}

const dqErrResult& dqBoard::Rout(std::uint32_t address, std::uint8_t value) {
  // The qualified name keeps the call in this class, whatever a derived board does in its own
  // Hout.
  return dqBoard::Hout(address, value);
}

const dqErrResult& dqBoard::Routw(std::uint32_t address, std::uint16_t value) {
  return dqBoard::Houtw(address, value);
}

const dqErrResult& dqBoard::Routdw(std::uint32_t address, std::uint32_t value) {
  PortsFor(*this).Out32(address, value);
  return err_;
}

std::uint8_t dqBoard::Hin(std::uint32_t port) { return PortsFor(*this).In8(port); }
std::uint16_t dqBoard::Hinw(std::uint32_t port) { return PortsFor(*this).In16(port); }
std::uint8_t dqBoard::Rin(std::uint32_t address) { return PortsFor(*this).In8(address); }
std::uint16_t dqBoard::Rinw(std::uint32_t address) { return PortsFor(*this).In16(address); }
std::uint32_t dqBoard::Rindw(std::uint32_t address) { return PortsFor(*this).In32(address); }

std::uint16_t dqBoard::AISfwCalFactor(int) { return Unsupported(0); }
std::uint16_t dqBoard::AOSfwCalFactor(int) { return Unsupported(0); }
const dqErrResult& dqBoard::SetAISfwCalFactors(const long*, int) { return Unsupported(); }
const dqErrResult& dqBoard::SetAOSfwCalFactors(const long*, int) { return Unsupported(); }
const dqErrResult& dqBoard::SetCompAIData(int) { return Unsupported(); }
const dqErrResult& dqBoard::UpdateAICalFactors() { return Unsupported(); }

const dqErrResult& dqBoard::AInScan(int, int, long, long*, int, std::uint16_t*, int) {
  return Unsupported();
}

const dqErrResult& dqBoard::GetSubSystemStatus(int, int&, unsigned long&, long&) {
  return Unsupported();
}

// Succeeds where its neighbours refuse: with no background scan here there is nothing to stop, so
// a caller may stop at any time.
const dqErrResult& dqBoard::StopSubSystemBackground(int) { return Succeed(); }

// Adds the item or overwrites it. SetConfig, in contrast, changes only items that were defined
// before.
void dqBoard::DefineItem(int info_type, int device, int item, int value) {
  items_[{info_type, device, item}] = value;
}

const dqErrResult& dqBoard::GetConfig(int info_type, int device, int item, int* value) {
  const auto found = items_.find({info_type, device, item});
  // The caller's value is not written when the item is unknown.
  if (found == items_.end()) return Fail(dq::kErrUnknownItem);
  *value = found->second;
  return Succeed();
}

const dqErrResult& dqBoard::SetConfig(int info_type, int device, int item, int value) {
  if (!items_.contains({info_type, device, item})) return Fail(dq::kErrUnknownItem);
  DefineItem(info_type, device, item, value);
  return Succeed();
}

void dqBoard::Delay(std::uint32_t microseconds) {
  // Waits on the clock in use, so in a session on virtual time the delay moves that clock.
  sys::Use<sys::Clock>().Spin(std::chrono::microseconds(microseconds) / sys::Clock::kSpinStep);
}
