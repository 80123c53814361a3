/*
 * Short builders for the controls that the dialog tables repeat, with button size and common
 * captions fixed in one place.
 */
#pragma once

#include <string>
#include <utility>

#include "platform/ui/dialog_template.h"
#include "resources/pictures.h"

// Shorthand for the rows of the template tables.
namespace resources {

using ui::ControlTemplate;
using ui::Kind;
using ui::kNoId;

inline ControlTemplate Text(int id, ui::Rect bounds, std::string text = {}, unsigned style = 0) {
  return {Kind::kText, id, bounds, std::move(text), style};
}

inline ControlTemplate Button(int id, int x, int y, std::string text) {
  return {Kind::kButton, id, {x, y, 50, 14}, std::move(text)};
}

inline ControlTemplate OkButton(int x, int y) { return Button(ui::kOk, x, y, "OK"); }
inline ControlTemplate CancelButton(int x, int y) { return Button(ui::kCancel, x, y, "Cancel"); }

// Keeps a pointer to the bitmap, not a copy. It stays valid because Picture holds its bitmaps in a
// static map whose elements do not move.
inline ControlTemplate Image(int picture, ui::Rect bounds, unsigned style = 0) {
  return {.kind = Kind::kPicture, .bounds = bounds, .style = style, .picture = &Picture(picture)};
}

}  // namespace resources
