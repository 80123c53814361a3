#include "platform/ui/qt/workspace.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/system/clock.h"
#include "platform/ui/qt/actions.h"
#include "platform/ui/qt/application.h"
#include "platform/ui/qt/native_frame.h"
#include "platform/ui/qt/native_view.h"

namespace ui {
namespace {

constexpr std::uint32_t kIdleMilliseconds = 100;

}  // namespace
}  // namespace ui

// What the window system calls for every mouse event; it makes double clicks of quick presses.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
// And for every key event.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers mods, const QString& text, bool autorep,
                                    ushort count);
QT_END_NAMESPACE

namespace ui {

Workspace& Workspace::Get() {
  static Workspace workspace;
  return workspace;
}

void Workspace::RequireDesktop() const {
  if (!seat.taken) throw std::logic_error("A window needs a ui::Desktop");
}

void Workspace::ReadInput() {
  ReadDisplay();
  for (std::deque<Click> read = std::exchange(clicks, {}); const Click& click : read) {
    if (click.key != 0) {
      // The top window has the keyboard.
      const NativeFrame* top = Top();
      QWindow* window = top ? top->panel->windowHandle() : nullptr;
      for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (window) qt_handleKeyEvent(window, type, click.key, Qt::NoModifier, {}, false, 1);
      }
      continue;
    }
    if (!click.window) continue;  // As on a display: the window it was meant for has gone.
    const QPointF global = click.window->mapToGlobal(click.local);
    const int time = static_cast<int>(click.time);
    qt_handleMouseEvent(click.window, click.local, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, time);
    qt_handleMouseEvent(click.window, click.local, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, time);
  }
}

Workspace::Found Workspace::Peek() {
  if (!queue.HasPosted()) ReadInput();
  if (queue.HasPosted()) return Found::kMessage;
  // A timer whose handler outlasts its period is always due, and must not shut the user out.
  if (!ticked_since_idle_ && queue.TimeToNextTick() == 0u) return Found::kMessage;

  ticked_since_idle_ = false;
  PaintViews();
  const bool acted = AskUser();
  if (queue.HasPosted() || queue.TimeToNextTick() == 0u) return Found::kMessage;
  return acted ? Found::kActionWithoutMessage : Found::kNothing;
}

bool Workspace::Pump() {
  using Type = MessageQueue::Message::Type;
  const MessageQueue::Message message = queue.Take();
  if (message.type == Type::kQuit) return false;
  if (message.window) message.window->Frame().Deliver(message.handler);
  if (message.type == Type::kTick) ticked_since_idle_ = true;
  return true;
}

void Workspace::PaintViews() {
  // By index, because painting may create a view.
  for (std::size_t i = 0; i < views.size(); ++i) views[i]->Paint();
}

void Workspace::Wait() {
  const std::uint32_t time = queue.TimeToNextTick().value_or(kIdleMilliseconds);
  if (OnDisplay() && !seat.user) {
    AwaitDisplay(std::min(time, kIdleMilliseconds));
  } else {
    sys::Sleep(time);
  }
}

bool Workspace::AskUser() {
  NativeFrame* top = Top();
  if (!seat.user || !top || !top->panel->isVisible() || top->ended()) return false;
  const std::optional<Action> action = seat.user->Act(top->Describe());
  if (action) Perform(*action, *top);
  return action.has_value();
}

}  // namespace ui
