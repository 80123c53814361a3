/*
 * Draws simple shapes into a bitmap whose pixels are stored row by row. Box builds on Fill, and
 * Line on Disc, and all of them end in Set, whose bounds check lets a shape overhang the edges.
 * Later shapes cover earlier ones.
 */
#include "resources/canvas.h"

#include <algorithm>
#include <cmath>

namespace resources {

Canvas::Canvas(int width, int height, ui::Color background)
    : bitmap_{width, height, std::vector<ui::Color>(width * height, background)} {}

void Canvas::Set(int x, int y, ui::Color color) {
  if (x < 0 || x >= bitmap_.width || y < 0 || y >= bitmap_.height) return;
  bitmap_.pixels[y * bitmap_.width + x] = color;
}

void Canvas::Fill(const ui::Rect& area, ui::Color color) {
  for (int y = area.y; y < area.bottom(); ++y) {
    for (int x = area.x; x < area.right(); ++x) Set(x, y, color);
  }
}

void Canvas::Box(const ui::Rect& area, ui::Color fill, ui::Color edge) {
  Fill(area, edge);
  Fill({area.x + 1, area.y + 1, area.width - 2, area.height - 2}, fill);
}

void Canvas::Disc(int x, int y, int radius, ui::Color color) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      // The extra radius / 2 rounds the outline: at radius 3 the limit is 10, which admits (3, 1).
      // Radius 0 gives one pixel.
      if (dx * dx + dy * dy <= radius * radius + radius / 2) Set(x + dx, y + dy, color);
    }
  }
}

void Canvas::Line(int x0, int y0, int x1, int y1, ui::Color color, int radius) {
  // At least one step, so that a line whose ends coincide does not divide by zero.
  const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
  for (int step = 0; step <= steps; ++step) {
    const double along = static_cast<double>(step) / steps;
    Disc(std::lround(std::lerp(x0, x1, along)), std::lround(std::lerp(y0, y1, along)), radius,
         color);
  }
}

}  // namespace resources
