/*
 * Forwards the message calls to the one Workspace, whose queue they share.
 */
#include "platform/ui/message_loop.h"

#include "platform/ui/qt/application.h"
#include "platform/ui/qt/workspace.h"

namespace ui {

bool MessageWaiting() { return Workspace::Get().Peek() == Workspace::Found::kMessage; }

bool PumpMessage() { return Workspace::Get().Pump(); }

void DispatchInput() {
  Workspace& workspace = Workspace::Get();
  // Reading first puts the new notices in the queue. Notices rank ahead of quit and timers, so
  // testing for them keeps Pump from taking either.
  workspace.ReadInput();
  while (workspace.queue.HasNotices()) workspace.Pump();
}

bool OnIdle(int /*count*/) {
  Workspace::Get().PaintViews();
  RefreshDisplay();
  return false;
}

void PostQuit() { Workspace::Get().queue.PostQuit(); }

void EnableControlContainer() { Workspace::Get().hosts_display_controls = true; }

}  // namespace ui
