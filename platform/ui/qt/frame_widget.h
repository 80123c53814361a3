#pragma once

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace ui {

struct NativeFrame;

// The top-level widget of a frame. It turns Enter, Escape and the close box into notices, and keeps
// input from all its children while the frame takes none.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(NativeFrame& frame);

  void ShowCloseBox(bool enabled);
  // Shows it above `below`, which may be null, and returns when it is on the screen.
  void Present(QWidget* below, bool activate);
  void Activate();

 private:
  bool eventFilter(QObject* receiver, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  bool Holds(const QObject* object) const;
  // Whether the event went to the frame's window as a step (Dialog::TakeStepKeys).
  bool TakeStepKey(const QObject& receiver, const QKeyEvent& press);
  bool TakeWheel(const QWheelEvent& wheel);

  NativeFrame& frame_;
  int wheel_ = 0;  // What is left of a notch, in eighths of a degree.
};

}  // namespace ui
