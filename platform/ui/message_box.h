#pragma once

#include <string>

namespace ui {

enum class Buttons { kOk, kOkCancel, kYesNo };
enum class Icon { kNone, kExclamation, kStop, kQuestion };

// A modal message box without an owner; an empty caption means the application's title. Returns
// kOk, kCancel, kYes or kNo. Escape, the close box and a quit message give kOk where that is the
// only button, else kCancel; a Yes and No box takes neither Escape nor its close box, and a quit
// message gives kNo.
int ShowMessage(const std::string& text, const std::string& caption = {},
                Buttons buttons = Buttons::kOk, Icon icon = Icon::kNone);

}  // namespace ui
