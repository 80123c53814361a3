/*
 * Empties the message queue, then runs idle work with a rising count until none is left.
 */
#include "framework/message_pump.h"

#include "platform/ui/message_loop.h"

int PumpWaitingMessages() {
  while (ui::MessageWaiting()) {
    if (!ui::PumpMessage()) {
      ui::PostQuit();
      return 0;
    }
  }
  for (int count = 0; ui::OnIdle(count); ++count) {
  }
  return 1;
}
