#include "platform/ui/drawing.h"

#include <algorithm>

namespace ui {

Color TranslateColor(Color color) {
  constexpr Color kSystemColorFlag = 0x80000000;
  // The button face is the only system colour that has a name, and stands in for any other.
  return color & kSystemColorFlag ? Rgb(236, 236, 232) : color;
}

ImageList::ImageList(const Bitmap& bitmap, int frame_width)
    : bitmap_(&bitmap),
      frame_width_(frame_width > 0 ? std::min(frame_width, bitmap.width) : bitmap.width) {}

int ImageList::FrameCount() const { return frame_width_ > 0 ? bitmap_->width / frame_width_ : 0; }

Rect ImageList::Frame(int index) const {
  if (index < 0 || index >= FrameCount()) return {};
  return {index * frame_width_, 0, frame_width_, bitmap_->height};
}

}  // namespace ui
