/*
 * Fills a panel with controls from its template and carries their events to the owner. The Post
 * functions queue a handler on the workspace, so it runs when the message loop takes it and not
 * inside the call that posted it. Those handlers capture raw pointers to the window and its
 * controls, which holds only because Release drops them together with the panel.
 */
#include "platform/ui/qt/native_window.h"

#include <utility>

#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_frame.h"
#include "platform/ui/qt/native_view.h"
#include "platform/ui/qt/workspace.h"

namespace ui {

void NativeWindow::Build(QWidget* widget) {
  panel = widget;
  if (!layout) return;
  panel->setFixedSize(UnitsToPixels({0, 0, layout->width, layout->height}, layout->stretch).size());
  for (const ControlTemplate& control : layout->controls) Add(control);
}

void NativeWindow::Release() {
  if (!panel) return;
  Workspace& workspace = Workspace::Get();
  // Walks a copy, because a view's Release erases it from this list. Views go before the panel:
  // each deletes its own widget, which must not have died with the panel first.
  for (NativeView* view : std::vector(workspace.views)) {
    if (view->parent() == this) view->Release();
  }
  delete std::exchange(panel, nullptr);
  controls.clear();
  // Handlers still queued refer to this window and to the controls just destroyed.
  workspace.queue.Forget(*this);
}

NativeControl& NativeWindow::Add(const ControlTemplate& control) {
  return Add(control, UnitsToPixels(control.bounds, layout ? layout->stretch : 1.0));
}

NativeControl& NativeWindow::Add(const ControlTemplate& control, const QRect& pixels) {
  return *controls.emplace_back(MakeControl(*this, control, pixels));
}

NativeControl* NativeWindow::Find(int id) const {
  // Otherwise the first control without an id would be returned.
  if (id == kNoId) return nullptr;
  for (const auto& control : controls) {
    if (control->id == id) return control.get();
  }
  return nullptr;
}

bool NativeWindow::FocusFirstControl() {
  for (const auto& control : controls) {
    if (control->Operable() && control->widget->focusPolicy() & Qt::TabFocus) {
      control->widget->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

void NativeWindow::Post(MessageQueue::Handler handler) {
  Workspace::Get().queue.Post(*this, std::move(handler));
}

void NativeWindow::PostInput(MessageQueue::Handler handler) {
  // The frame is asked when the handler runs, not when it is posted, since an earlier message may
  // have stopped the frame from taking input.
  Post([this, handler = std::move(handler)] {
    if (Frame().TakesInput()) handler();
  });
}

// The first click of two may have disabled the button, or opened a window above it.
void NativeWindow::PostPress(NativeControl& button) {
  PostInput([this, &button] {
    if (button.Operable() && panel->isVisible()) Pressed(button.id);
  });
}

void NativeWindow::PostClicked(int id) {
  Post([this, id] { owner->OnClicked(id); });
}

void NativeWindow::PostSelectionChanged(int id) {
  Post([this, id] { owner->OnSelectionChanged(id); });
}

void NativeWindow::PostScroll(int id, ScrollCode code) {
  Post([this, id, code] { owner->OnScroll(id, code); });
}

void NativeWindow::PostMouseReleased(int id) {
  Post([this, id] { owner->OnMouseReleased(id); });
}

void NativeWindow::PostStepKey(Key key, bool shift) {
  PostInput([this, key, shift] { owner->OnStepKey(key, shift); });
}

void NativeWindow::Pressed(int button_id) {
  // OK and Cancel reach their own handlers and never OnClicked.
  if (button_id == kOk) {
    CallOk();
  } else if (button_id == kCancel) {
    CallCancel();
  } else {
    owner->OnClicked(button_id);
  }
}

}  // namespace ui
