#pragma once

#include <cstdint>

#include "platform/ui/desktop.h"

// Qt's application object, of which a process has one.
namespace ui {

// Only the first call counts.
void StartApplication(Desktop::Screen screen);

// Whether the application has been started on a display.
bool OnDisplay();

// On a display, brings the screen up to date. Input stays where it is.
void RefreshDisplay();

// On a display, lets the widgets handle the input that has arrived.
void ReadDisplay();

// Sleeps until the display has something to say, or for this long.
void AwaitDisplay(std::uint32_t milliseconds);

bool DisplayAnswers();

}  // namespace ui
