#pragma once

#include <memory>

#include "platform/ui/qt/native_control.h"

namespace ui {

// The three-dimensional frame, the bar meter, the voltmeter or the LED. Throws unless
// EnableControlContainer has been called.
std::unique_ptr<NativeControl> MakeDisplayControl(NativeWindow& window,
                                                  const ControlTemplate& layout);

}  // namespace ui
