#pragma once

#include <initializer_list>

#include "platform/ui/window.h"

// The font of everything that the user is to read on pages and in progress dialogs.
constexpr ui::Font kBoldFont{"MS Sans Serif", 10, 700};

inline void SetBoldFont(const ui::Window& window, std::initializer_list<int> controls,
                        const ui::Font& font = kBoldFont) {
  for (const int id : controls) window.Item(id).SetFont(font);
}
