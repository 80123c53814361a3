#pragma once

// The thread's message queue. Messages are, by priority: posted notices and input, the quit
// message, timers that are due on the clock in force.
namespace ui {

// Whether a message waits. It stays in the queue.
bool MessageWaiting();

// Dispatches one waiting message. Returns false, having removed it, when it is the quit message.
bool PumpMessage();

// Hands the widgets the input that has come, and dispatches the notices that it and earlier input
// made, but no timer and no quit message, and gives the user no turn: for a handler that must hear
// what was pressed before it changes the controls under the pointer.
void DispatchInput();

// Idle work, such as painting. `count` runs 0, 1, 2 ...; returns true while more is wanted.
bool OnIdle(int count);

// Ends every modal loop, each of which posts the message again, so that a window opened later ends
// at once too.
void PostQuit();

// Lets dialogs create the hosted display controls that their templates name; until then
// opening such a dialog throws.
void EnableControlContainer();

}  // namespace ui
