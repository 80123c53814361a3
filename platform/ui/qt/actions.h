#pragma once

#include "platform/ui/desktop.h"

namespace ui {

struct NativeFrame;

// Sends the frame's widgets the mouse and key events that a person would cause.
void Perform(const Action& action, NativeFrame& frame);

}  // namespace ui
