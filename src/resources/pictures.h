#pragma once

#include "platform/ui/drawing.h"

namespace resources {

constexpr int kCurrentLoopPicture = 157;
constexpr int kJumperPicture = 159;
constexpr int kMeterPicture = 182;  // Beside progress texts and opening wizard pages.
constexpr int kDonePicture = 183;   // Beside closing wizard pages.

// The bitmap with this identifier, drawn on first use. Asking for one that does not exist is a
// programming error, and throws.
const ui::Bitmap& Picture(int id);

}  // namespace resources
