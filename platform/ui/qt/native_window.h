#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "platform/ui/qt/message_queue.h"
#include "platform/ui/qt/native_control.h"
#include "platform/ui/window.h"

namespace ui {

struct NativeFrame;

// A panel of controls: the client area of a frame, or a page. It alone calls Window's handlers.
struct NativeWindow {
  explicit NativeWindow(const DialogTemplate* layout) : layout(layout) {}
  virtual ~NativeWindow() = default;

  // The top-level window that it is or lies in. It must be open.
  virtual NativeFrame& Frame() = 0;
  virtual void SetTitle(const std::string& text) = 0;
  virtual void Enable(bool enabled) = 0;

  // Takes `widget` as the panel and fills it from the template.
  void Build(QWidget* widget);
  // Deletes the widgets, timers and notices, and calls no handler.
  virtual void Release();

  NativeControl& Add(const ControlTemplate& control);
  NativeControl& Add(const ControlTemplate& control, const QRect& pixels);
  NativeControl* Find(int id) const;
  // Returns false where no control can take the focus.
  bool FocusFirstControl();

  void Post(MessageQueue::Handler handler);
  // For input that is dropped unless the frame still takes input when its turn comes.
  void PostInput(MessageQueue::Handler handler);
  void PostPress(NativeControl& button);
  void PostClicked(int id);
  void PostSelectionChanged(int id);
  void PostScroll(int id, ScrollCode code);
  void PostMouseReleased(int id);
  void PostStepKey(Key key, bool shift);

  bool CallInitDialog() { return owner->OnInitDialog(); }
  void CallOk() { owner->OnOK(); }
  void CallCancel() { owner->OnCancel(); }
  void CallClose() { owner->OnClose(); }
  virtual void CallDestroy() { owner->OnDestroy(); }

  Window* owner = nullptr;
  const DialogTemplate* const layout;  // A sheet has none.
  QWidget* panel = nullptr;            // Owned. Null while the window is closed.
  std::vector<std::unique_ptr<NativeControl>> controls;

 protected:
  virtual void Pressed(int button_id);
};

}  // namespace ui
