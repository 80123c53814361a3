/*
 * Writes log text to the stream of the innermost capture, indented by routine depth. lout picks a
 * heard or unheard stream by level, while the depth, number base and open-line flag live in one
 * state shared by both. A capture swaps that state out and puts it back when it ends.
 */
#include "device_interface/log_stream.h"

#include <string>
#include <utility>

#include "platform/system/text.h"
#include "platform/tov_node/log_capture.h"

namespace {

constexpr int kIndentWidth = 2;
constexpr char kMark[] = "----";

// Before the first capture there is no output stream and no level is listened to.
tov_node::LogCapture::State state;
bool enabled = true;

}  // namespace

// The fields not named here take their defaults, which gives each capture a fresh depth and
// decimal numbers.
tov_node::LogCapture::LogCapture(std::ostream& out, unsigned levels)
    : outer_(std::exchange(state, {.out = &out, .levels = levels})) {}

tov_node::LogCapture::~LogCapture() { state = outer_; }

// Two faces of the one stream, so that a line keeps its level while a routine called in the middle
// of it logs at another.
dqLogStream& lout(unsigned level) {
  static dqLogStream heard(true);
  static dqLogStream unheard(false);
  return enabled && (level & state.levels) != 0 ? heard : unheard;
}

bool enable_logging(bool on) { return std::exchange(enabled, on); }

// Indentation is put before the first letter of a line, not after a newline, so an untab between
// lines still counts and empty lines get no blanks. At depth 1, "a\n\nb" becomes "  a\n\n  b".
dqLogStream& dqLogStream::WriteText(std::string_view text) {
  if (state.out == nullptr) return *this;
  std::string indented;
  for (const char letter : text) {
    if (!state.line_open && letter != '\n') indented.append(state.depth * kIndentWidth, ' ');
    indented += letter;
    state.line_open = letter != '\n';
  }
  state.out->write(indented.data(), std::ssize(indented));
  return *this;
}

dqLogStream& dqLogStream::WriteReal(double number, int digits) {
  return WriteText(sys::Format("%.*g", digits, number));
}

// `bytes` is the number's own width, 1 to 8. For -2 in 2 bytes the mask is shifted by 8 * (8 - 2)
// = 48 bits to 0xFFFF, and hexadecimal shows fffe.
dqLogStream& dqLogStream::WriteInteger(std::uint64_t bits, unsigned bytes, bool is_signed) {
  if (!state.hexadecimal) {
    return WriteText(is_signed ? std::to_string(static_cast<std::int64_t>(bits))
                               : std::to_string(bits));
  }
  // A negative number shows the bits of its own width, as a register would.
  const std::uintmax_t own_bits = bits & (~std::uint64_t{0} >> 8 * (sizeof bits - bytes));
  return WriteText(sys::Format("%jx", own_bits));
}

dqLogStream& endl(dqLogStream& stream) { return stream << '\n'; }
dqLogStream& mark(dqLogStream& stream) { return stream << kMark; }

dqLogStream& tab(dqLogStream& stream) {
  ++state.depth;
  return stream;
}

dqLogStream& untab(dqLogStream& stream) {
  // A negative depth would turn into a huge count in WriteText.
  if (state.depth > 0) --state.depth;
  return stream;
}

dqLogStream& dec(dqLogStream& stream) {
  state.hexadecimal = false;
  return stream;
}

dqLogStream& hex(dqLogStream& stream) {
  state.hexadecimal = true;
  return stream;
}

TabIt::TabIt(std::string_view routine) {
  // A line left open by the caller is closed first. The tab comes last, so the name stands at the
  // caller's depth.
  lout(kLogEntry) << (state.line_open ? "\n" : "") << routine << endl << tab;
}

TabIt::~TabIt() { lout(kLogEntry) << untab; }
