#include "platform/ui/qt/frame_widget.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/ui/qt/application.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_frame.h"
#include "platform/ui/qt/workspace.h"

namespace ui {
namespace {

constexpr Qt::WindowFlags kDecorations =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
constexpr int kExposureMilliseconds = 500;

// Releases always pass, so that nothing stays pressed under a window that has just opened.
bool StartsInput(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseMove || type == QEvent::Wheel || type == QEvent::ContextMenu ||
         type == QEvent::KeyPress || type == QEvent::InputMethod;
}

// What a key press is to a dialog that takes the step keys, if it is one of them.
std::optional<Key> StepKey(const QKeyEvent& press) {
  constexpr std::pair<Qt::Key, Key> kKeys[] = {
      {Qt::Key_Left, Key::kLeft},     {Qt::Key_Right, Key::kRight},
      {Qt::Key_Up, Key::kUp},         {Qt::Key_Down, Key::kDown},
      {Qt::Key_PageUp, Key::kPageUp}, {Qt::Key_PageDown, Key::kPageDown}};
  if (press.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return std::nullopt;
  for (const auto& [qt_key, key] : kKeys) {
    if (press.key() == qt_key) return key;
  }
  return std::nullopt;
}

}  // namespace

FrameWidget::FrameWidget(NativeFrame& frame)
    : QWidget(nullptr, kDecorations | Qt::WindowCloseButtonHint), frame_(frame) {
  // Without a display, only a screenshot needs the widgets painted.
  setUpdatesEnabled(OnDisplay());
  qApp->installEventFilter(this);
}

void FrameWidget::ShowCloseBox(bool enabled) {
  // QWidget::setWindowFlags would hide the window.
  overrideWindowFlags(enabled ? kDecorations | Qt::WindowCloseButtonHint : kDecorations);
  if (windowHandle()) windowHandle()->setFlags(windowFlags());
}

void FrameWidget::Present(QWidget* below, bool activate) {
  setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  create();
  if (below && below->isVisible()) windowHandle()->setTransientParent(below->windowHandle());
  show();
  // Nothing can be painted before then, and the first handler may block for long.
  const QDeadlineTimer deadline(kExposureMilliseconds);
  while (OnDisplay() && !windowHandle()->isExposed() && !deadline.hasExpired()) AwaitDisplay(10);
  if (activate) Activate();
}

void FrameWidget::Activate() {
  raise();
  activateWindow();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool FrameWidget::eventFilter(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::WindowActivate && receiver == this && frame_.Covered()) {
    Workspace::Get().Top()->panel->activateWindow();  // The keyboard stays with the top window.
  }
  if (!StartsInput(event->type()) || (receiver != windowHandle() && !Holds(receiver))) return false;
  // A click is stopped at the window already, before Qt moves the focus to the widget under it.
  if (!frame_.TakesInput()) return true;
  if (receiver == windowHandle()) return false;
  if (event->type() == QEvent::KeyPress) {
    const auto& press = static_cast<const QKeyEvent&>(*event);
    return frame_.TurnPage(press) || TakeStepKey(*receiver, press);
  }
  return event->type() == QEvent::Wheel && TakeWheel(static_cast<const QWheelEvent&>(*event));
}

bool FrameWidget::TakeStepKey(const QObject& receiver, const QKeyEvent& press) {
  const std::optional<Key> key = StepKey(press);
  if (!frame_.takes_step_keys || !key || QApplication::activePopupWidget() ||
      qobject_cast<const QLineEdit*>(&receiver)) {
    return false;
  }
  frame_.PostStepKey(*key, press.modifiers() & Qt::ShiftModifier);
  return true;
}

bool FrameWidget::TakeWheel(const QWheelEvent& wheel) {
  if (!frame_.takes_step_keys || QApplication::activePopupWidget()) return false;
  wheel_ += wheel.angleDelta().y() + wheel.angleDelta().x();
  const int notches = wheel_ / QWheelEvent::DefaultDeltasPerStep;
  wheel_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  const bool paged = wheel.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  for (int i = 0; i < std::abs(notches); ++i) {
    frame_.PostStepKey(notches > 0 ? Key::kUp : Key::kDown, paged);
  }
  return true;
}

// Sets it off from the window below where no window manager draws a border.
void FrameWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintOutline(painter, rect());
}

void FrameWidget::keyPressEvent(QKeyEvent* event) {
  // A key that is held down must not answer the next window too.
  if (event->isAutoRepeat()) return;
  if (event->key() == Qt::Key_Escape) frame_.PostEscape();
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) frame_.PostEnter();
}

void FrameWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  frame_.PostClose();
}

// Unlike isAncestorOf, this reaches into a list that has dropped down.
bool FrameWidget::Holds(const QObject* object) const {
  while (object && object != this) object = object->parent();
  return object != nullptr;
}

}  // namespace ui
