#pragma once

#include <QPointF>
#include <QPointer>
#include <QWindow>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/ui/desktop.h"
#include "platform/ui/qt/message_queue.h"

namespace ui {

struct NativeFrame;
struct NativeView;

// What the windows of a process share. It exists without a desktop too, so that pumping messages is
// always harmless.
struct Workspace {
  static Workspace& Get();

  // Throws where there is none.
  void RequireDesktop() const;
  // Null while no modal window is open.
  NativeFrame* Top() const { return modal.empty() ? nullptr : modal.back(); }

  // Hands the widgets the input that has arrived, from the display or from the hand.
  void ReadInput();
  // Does the idle work and gives the user a turn where no message is ahead of them.
  enum class Found { kMessage, kActionWithoutMessage, kNothing };
  Found Peek();
  // Returns false for the quit message.
  bool Pump();
  void PaintViews();
  // Until the next timer, or until there may be input.
  void Wait();

  // What a desktop brings, and takes away again.
  struct Seat {
    bool taken = false;
    std::string application_title = {};
    User* user = nullptr;
    Watcher* watcher = nullptr;
  } seat;

  // What the hand has clicked or typed and no loop has read yet, and where the pointer stands.
  struct Click {
    QPointer<QWindow> window;  // Null once that window has gone.
    QPointF local;
    std::uint32_t time;
    int key = 0;  // Where not 0, a key for the window that has the keyboard, and not a click.
  };
  std::deque<Click> clicks;
  QPointF pointer;

  MessageQueue queue;
  std::vector<NativeFrame*> modal;  // From the bottom up.
  std::vector<NativeFrame*> tools;
  std::vector<NativeView*> views;
  int windows_opened = 0;
  int wait_cursors = 0;
  bool hosts_display_controls = false;

 private:
  bool AskUser();

  bool ticked_since_idle_ = false;
};

}  // namespace ui
