#pragma once

#include <cstdint>
#include <vector>

namespace ui {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Rect&) const = default;
};

// 0x00BBGGRR, or one of the system colours.
using Color = std::uint32_t;

constexpr Color Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return red | green << 8 | blue << 16;
}
constexpr Color kTransparent = Rgb(255, 0, 255);
constexpr Color kButtonFace = 0x8000000F;  // System colour: the background of dialogs.

// Turns a system colour into 0x00BBGGRR and leaves any other as it is.
Color TranslateColor(Color color);

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;  // Row by row, from the top.
};

// A bitmap cut into frames of equal width. A remainder is dropped; a bitmap narrower than the frame
// width, or a frame width of 0, gives one frame. The bitmap must outlive the list.
class ImageList {
 public:
  ImageList() = default;
  ImageList(const Bitmap& bitmap, int frame_width);

  const Bitmap* bitmap() const { return bitmap_; }
  int FrameCount() const;
  // Where a frame lies in the bitmap. Empty for a frame that does not exist.
  Rect Frame(int index) const;

 private:
  const Bitmap* bitmap_ = nullptr;
  int frame_width_ = 0;
};

// Draws into a view, clipped to the area that is being repainted.
class Painter {
 public:
  virtual ~Painter() = default;

  virtual void Fill(const Rect& area, Color color) = 0;
  // Leaves kTransparent pixels out. A frame that does not exist draws nothing.
  virtual void Draw(const ImageList& images, int frame, int x, int y) = 0;
};

struct Font {
  const char* face = "MS Sans Serif";
  int height = 10;
  int weight = 400;
};

}  // namespace ui
