/*
 * Opens and closes the process's one desktop, and gives access to what its windows show. Its state
 * lives in the shared Workspace: the seat, the windows, the pointer and the queued input. PointAt
 * places the pointer on a control, and ClickLater then queues a click at that place.
 */
#include "platform/ui/desktop.h"

#include <QImage>
#include <algorithm>
#include <stdexcept>

#include "platform/system/clock.h"
#include "platform/ui/qt/application.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_frame.h"
#include "platform/ui/qt/workspace.h"

namespace ui {

// An unknown ID gives a shared empty view. Otherwise the reference leads into this WindowView and
// lasts no longer than it.
const ControlView& WindowView::Item(int id) const {
  static const ControlView none;
  const auto found = std::ranges::find(controls, id, &ControlView::id);
  return found == controls.end() ? none : *found;
}

std::string WindowView::Text() const {
  std::string text;
  for (const ControlView& control : controls) {
    if (control.kind == Kind::kText && control.visible) text += control.text + '\n';
  }
  return text;
}

Desktop::Desktop(Screen screen, const std::string& application_title, User* user,
                 Watcher* watcher) {
  Workspace& workspace = Workspace::Get();
  // Checked before anything changes, so a refused second desktop leaves the first one as it was.
  if (workspace.seat.taken) throw std::logic_error("There is a ui::Desktop already");
  StartApplication(screen);
  // The seat is taken only once the application has started; a throw before this leaves it free.
  workspace.seat = {true, application_title, user, watcher};
  workspace.queue = {};
  workspace.clicks.clear();
}

// Tools are released from the back while the seat is still filled. The loop relies on Release to
// take the tool off the list.
Desktop::~Desktop() {
  Workspace& workspace = Workspace::Get();
  while (!workspace.tools.empty()) workspace.tools.back()->Release();
  workspace.seat = {};
  workspace.queue = {};
  workspace.clicks.clear();
}

bool Desktop::HasDisplay() { return DisplayAnswers(); }

WindowView Desktop::TopWindow() {
  const NativeFrame* top = Workspace::Get().Top();
  return top ? top->Describe() : WindowView{};
}

bool Desktop::SaveScreenshot(const std::string& path) {
  constexpr int kStripHeight = 24;
  constexpr int kTitleIndent = 8;
  const NativeFrame* top = Workspace::Get().Top();
  if (!top) return false;
  QWidget& window = *top->panel;

  // The grab holds no title bar, so a strip is added for the title: a 400 by 300 window gives an
  // image of 400 by 324.
  QImage image(window.width(), window.height() + kStripHeight, QImage::Format_RGB32);
  image.fill(QColor(44, 74, 118));
  QPainter painter(&image);
  painter.setFont(DialogFont(/*bold=*/true));
  painter.setPen(Qt::white);
  painter.drawText(QRect(kTitleIndent, 0, image.width(), kStripHeight), Qt::AlignVCenter,
                   window.windowTitle());
  // Updates are on for the grab, then return to what OnDisplay() says.
  window.setUpdatesEnabled(true);
  painter.drawPixmap(0, kStripHeight, window.grab());
  window.setUpdatesEnabled(OnDisplay());
  painter.end();
  return image.save(ToQt(path), "PNG");
}

// If the top window doesn't show the control, the pointer stays where it was.
void Desktop::PointAt(int id) {
  Workspace& workspace = Workspace::Get();
  const NativeFrame* top = workspace.Top();
  const NativeControl* control = top ? top->FindShown(id) : nullptr;
  if (!control) return;
  workspace.pointer = control->widget->mapToGlobal(QPointF(control->widget->rect().center()));
}

void Desktop::ClickLater() {
  Workspace& workspace = Workspace::Get();
  // The topmost window under the pointer takes the click; the modal ones stand above the tools.
  std::vector<NativeFrame*> frames(workspace.modal.rbegin(), workspace.modal.rend());
  frames.insert(frames.end(), workspace.tools.begin(), workspace.tools.end());
  for (const NativeFrame* frame : frames) {
    const QWidget& window = *frame->panel;
    // Both the geometry of a top-level window and the pointer are in screen coordinates.
    if (!window.isVisible() || !window.geometry().contains(workspace.pointer.toPoint())) continue;
    // The position is stored relative to the window, so it follows the window if that moves before
    // the click is handled. A pointer over no window queues nothing.
    workspace.clicks.push_back(
        {window.windowHandle(), window.mapFromGlobal(workspace.pointer), sys::TickCount()});
    return;
  }
}

void Desktop::EscapeLater() {
  // A key press is queued with no window and an empty position.
  Workspace::Get().clicks.push_back({nullptr, {}, sys::TickCount(), Qt::Key_Escape});
}

}  // namespace ui
