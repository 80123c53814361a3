#include "platform/ui/qt/frame_widget.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QWindow>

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
  // A click is stopped at the window already, before Qt moves the focus to the widget under it.
  return StartsInput(event->type()) && (receiver == windowHandle() || Holds(receiver)) &&
         !frame_.TakesInput();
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
