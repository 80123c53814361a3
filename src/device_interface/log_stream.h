#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "device_interface/dq_string.h"
#include "device_interface/export.h"

// Levels are category masks: a line is written when its level shares a bit with the listener's.
constexpr unsigned kLogFailure = 0x1;
constexpr unsigned kLogStep = 0x100;
constexpr unsigned kLogEntry = 0xFF00;
constexpr unsigned kLogMemory = 0x10000;
constexpr unsigned kLogSummary = 0x1000000;

// The host's trace. There is one stream: its number base and its indentation last from line to
// line, whatever the level. Bytes print as numbers, and no number follows the locale. While nobody
// listens, nothing is formatted.
class TOV_EXPORT dqLogStream {
 public:
  dqLogStream& operator<<(std::string_view text) { return heard_ ? WriteText(text) : *this; }
  dqLogStream& operator<<(const char* text) { return heard_ && text ? WriteText(text) : *this; }
  dqLogStream& operator<<(const std::string& text) { return *this << std::string_view(text); }
  dqLogStream& operator<<(const dqString& text) { return *this << text.str(); }
  dqLogStream& operator<<(char letter) { return *this << std::string_view(&letter, 1); }
  dqLogStream& operator<<(float number) { return heard_ ? WriteReal(number, 7) : *this; }
  dqLogStream& operator<<(double number) { return heard_ ? WriteReal(number, 10) : *this; }
  template <std::integral Integer>
  dqLogStream& operator<<(Integer number) {
    if (!heard_) return *this;
    return WriteInteger(static_cast<std::uint64_t>(number), sizeof number,
                        std::signed_integral<Integer>);
  }
  dqLogStream& operator<<(dqLogStream& (*manipulator)(dqLogStream&)) { return manipulator(*this); }

 private:
  friend dqLogStream& lout(unsigned level);

  constexpr explicit dqLogStream(bool heard) : heard_(heard) {}

  dqLogStream& WriteText(std::string_view text);
  dqLogStream& WriteReal(double number, int digits);
  dqLogStream& WriteInteger(std::uint64_t bits, unsigned bytes, bool is_signed);

  bool heard_;
};

// The stream, for one line at `level`.
TOV_EXPORT dqLogStream& lout(unsigned level);

TOV_EXPORT dqLogStream& endl(dqLogStream& stream);
TOV_EXPORT dqLogStream& mark(dqLogStream& stream);
// One more and one less level of indentation.
TOV_EXPORT dqLogStream& tab(dqLogStream& stream);
TOV_EXPORT dqLogStream& untab(dqLogStream& stream);
TOV_EXPORT dqLogStream& dec(dqLogStream& stream);
TOV_EXPORT dqLogStream& hex(dqLogStream& stream);

// Switches all output on or off. Returns the previous setting, for the caller to restore.
TOV_EXPORT bool enable_logging(bool on);

// Logs the name of a routine at kLogEntry, and indents the trace until the routine returns.
class TOV_EXPORT TabIt {
 public:
  explicit TabIt(std::string_view routine);
  ~TabIt();
  TabIt(const TabIt&) = delete;
  TabIt& operator=(const TabIt&) = delete;
};
