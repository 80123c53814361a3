#pragma once

#include "platform/ui/drawing.h"

namespace resources {

// Draws the library's pictures. Whatever falls outside the bitmap is dropped.
class Canvas {
 public:
  Canvas(int width, int height, ui::Color background = ui::kTransparent);

  void Fill(const ui::Rect& area, ui::Color color);
  void Box(const ui::Rect& area, ui::Color fill, ui::Color edge);
  void Disc(int x, int y, int radius, ui::Color color);
  void Line(int x0, int y0, int x1, int y1, ui::Color color, int radius = 0);

  const ui::Bitmap& bitmap() const { return bitmap_; }

 private:
  void Set(int x, int y, ui::Color color);

  ui::Bitmap bitmap_;
};

}  // namespace resources
