/*
 * Holds what waits to be handled: posted notices in order of arrival, a quit flag and repeating
 * timers. Take hands out one message for the caller to run; no handler is run here. Notices and
 * timers keep plain pointers to their window, so Forget has to come before the window goes away.
 */
#include "platform/ui/qt/message_queue.h"

#include <algorithm>
#include <utility>

#include "platform/system/clock.h"

namespace ui {

void MessageQueue::Post(NativeWindow& window, Handler handler) {
  notices_.push_back({Message::Type::kNotice, &window, std::move(handler)});
}

void MessageQueue::SetTimer(NativeWindow& window, unsigned id, std::uint32_t period,
                            Handler handler) {
  KillTimer(window, id);
  // A timer without a period would keep the virtual clock from ever advancing.
  timers_.push_back({&window, id, std::max(period, 1u), sys::TickCount(), std::move(handler)});
}

void MessageQueue::KillTimer(const NativeWindow& window, unsigned id) {
  std::erase_if(timers_, [&](const Timer& t) { return t.window == &window && t.id == id; });
}

void MessageQueue::Forget(const NativeWindow& window) {
  std::erase_if(notices_, [&](const Message& notice) { return notice.window == &window; });
  std::erase_if(timers_, [&](const Timer& timer) { return timer.window == &window; });
}

std::optional<std::uint32_t> MessageQueue::TimeToNextTick() const {
  if (timers_.empty()) return std::nullopt;
  const std::uint32_t now = sys::TickCount();
  return std::max<std::int64_t>(timers_[NextTimer(now)].Remaining(now), 0);
}

MessageQueue::Message MessageQueue::Take() {
  if (!notices_.empty()) {
    Message notice = std::move(notices_.front());
    notices_.pop_front();
    return notice;
  }
  if (std::exchange(quit_, false)) return {Message::Type::kQuit};
  // With no timer set the optional is empty, which also differs from zero.
  if (TimeToNextTick() != 0u) return {};
  const std::uint32_t now = sys::TickCount();
  Timer& timer = timers_[NextTimer(now)];
  // The next period counts from now, so missed ticks aren't made up: with a period of 10 and a
  // start of 0, a tick taken at 35 is followed by one at 45.
  timer.start = now;
  // The handler is copied, so that it may kill or replace its own timer while it runs.
  return {Message::Type::kTick, timer.window, timer.handler};
}

std::size_t MessageQueue::NextTimer(std::uint32_t now) const {
  const auto remaining = [now](const Timer& timer) { return timer.Remaining(now); };
  return std::ranges::min_element(timers_, {}, remaining) - timers_.begin();
}

}  // namespace ui
