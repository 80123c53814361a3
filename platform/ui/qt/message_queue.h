#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

struct NativeWindow;

// Notices, the quit message and timers, handed out in that order of priority.
class MessageQueue {
 public:
  using Handler = std::function<void()>;

  void Post(NativeWindow& window, Handler handler);
  void PostQuit() { quit_ = true; }
  void SetTimer(NativeWindow& window, unsigned id, std::uint32_t period, Handler handler);
  void KillTimer(const NativeWindow& window, unsigned id);
  // Drops the window's notices and timers.
  void Forget(const NativeWindow& window);

  bool HasNotices() const { return !notices_.empty(); }
  // Whether a notice or the quit message waits.
  bool HasPosted() const { return quit_ || !notices_.empty(); }
  // Zero when a timer is due, nothing when none is set.
  std::optional<std::uint32_t> TimeToNextTick() const;

  struct Message {
    enum class Type { kNone, kNotice, kQuit, kTick };
    Type type = Type::kNone;
    NativeWindow* window = nullptr;
    Handler handler = {};
  };
  Message Take();

 private:
  struct Timer {
    NativeWindow* window;
    unsigned id;
    std::uint32_t period;
    std::uint32_t start;  // Only differences of tick counts are used: they survive the wrap.
    Handler handler;

    // Negative when it is overdue.
    std::int64_t Remaining(std::uint32_t now) const { return std::int64_t{period} - (now - start); }
  };

  // The index of the timer that is due first. There must be one.
  std::size_t NextTimer(std::uint32_t now) const;

  std::deque<Message> notices_;
  bool quit_ = false;
  std::vector<Timer> timers_;
};

}  // namespace ui
