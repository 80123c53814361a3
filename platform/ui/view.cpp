/*
 * Keeps the pixels of a view in an image that its owner redraws on demand. Invalidate gathers what
 * is stale into one rectangle, and Paint lets the owner draw within it and then refreshes the
 * widget only where pixels changed. Paint runs from Workspace::PaintViews for the views that
 * Create has listed there, or at once through View::Update. View itself only converts rectangles
 * and forwards.
 */
#include "platform/ui/view.h"

#include <qdrawutil.h>

#include <algorithm>
#include <utility>

#include "platform/ui/qt/application.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_view.h"
#include "platform/ui/qt/native_window.h"
#include "platform/ui/qt/workspace.h"

namespace ui {
namespace {

constexpr int kEdge = 2;

// Sets pixels itself: a blinking pot has a few hundred, and converting its bitmaps costs far more.
class ImagePainter : public Painter {
 public:
  // The clip must lie inside the image, since rows are written without further checks. Invalidate
  // sees to that by cutting each part to the area.
  ImagePainter(QImage& image, const QRect& clip) : image_(image), clip_(clip) {}

  void Fill(const Rect& area, Color color) override {
    if (area.empty()) return;
    // Where nothing overlaps, the rectangle is empty with its bottom above its top, and the loop
    // does not run.
    const QRect part = ToQt(area) & clip_;
    for (int y = part.top(); y <= part.bottom(); ++y) {
      std::fill_n(Row(y) + part.left(), part.width(), ToPixel(TranslateColor(color)));
    }
  }

  void Draw(const ImageList& images, int frame, int x, int y) override {
    const Rect source = images.Frame(frame);
    if (source.empty()) return;
    const Bitmap& bitmap = *images.bitmap();
    const QRect part = QRect(x, y, source.width, source.height) & clip_;
    for (int row = part.top(); row <= part.bottom(); ++row) {
      // Points at the column drawn at x. With source.x 32, x 100 and a clip from 110, the first
      // pixel read is from[10], bitmap column 42.
      const Color* from = &bitmap.pixels[(row - y) * bitmap.width + source.x];
      QRgb* to = Row(row);
      for (int column = part.left(); column <= part.right(); ++column) {
        if (from[column - x] != kTransparent) to[column] = ToPixel(from[column - x]);
      }
    }
  }

 private:
  QRgb* Row(int y) { return reinterpret_cast<QRgb*>(image_.scanLine(y)); }

  QImage& image_;
  QRect clip_;
};

// Around the pixels in which two images of one size differ.
QRect Difference(const QImage& before, const QImage& after) {
  QRect changed;
  for (int y = 0; y < before.height(); ++y) {
    const auto* old_row = reinterpret_cast<const QRgb*>(before.constScanLine(y));
    const auto* new_row = reinterpret_cast<const QRgb*>(after.constScanLine(y));
    // Narrows the row from both ends. If only columns 3 and 6 of 10 differ, left stops at 3 and
    // end at 7, a width of 4. In an equal row left reaches end and adds nothing.
    int left = 0;
    int end = before.width();
    while (left < end && old_row[left] == new_row[left]) ++left;
    while (left < end && old_row[end - 1] == new_row[end - 1]) --end;
    if (left < end) changed |= QRect(left, y, end - left, 1);
  }
  return changed;
}

}  // namespace

void NativeView::Create(NativeWindow& parent, const QRect& bounds) {
  // A second Create thus replaces the widget and does not list the view twice. With a closed
  // parent the view stays released.
  Release();
  if (!parent.panel) return;
  parent_ = &parent;
  image_ = QImage(bounds.size(), QImage::Format_RGB32);
  image_.fill(ToQColor(kButtonFace));
  widget_ = new Canvas(parent.panel, [this](QPainter& painter, const QRect& whole) {
    qDrawWinPanel(&painter, whole, widget_->palette(), /*sunken=*/true);
    painter.drawImage(kEdge, kEdge, image_);
  });
  // The widget surrounds the image by the edge: a view of 100 by 50 gets a widget of 104 by 54.
  widget_->setGeometry(bounds.adjusted(-kEdge, -kEdge, kEdge, kEdge));
  widget_->show();
  Workspace::Get().views.push_back(this);
  Invalidate(area(), /*erase=*/true);
}

void NativeView::Release() {
  // A set parent_ marks a created view, so repeated calls, and the destructor after the window's
  // Release, do nothing.
  if (!std::exchange(parent_, nullptr)) return;
  std::erase(Workspace::Get().views, this);
  delete std::exchange(widget_, nullptr);
  image_ = QImage();
  invalid_ = changed_ = QRect();
}

void NativeView::Invalidate(const QRect& part, bool erase) {
  if (part.isEmpty() || !part.intersects(area())) return;
  // One rectangle holds all parts: two small ones in opposite corners invalidate everything
  // between them. One request to erase likewise erases the whole.
  invalid_ |= part & area();
  erase_ |= erase;
}

void NativeView::Paint() {
  if (invalid_.isEmpty()) return;
  // Cleared before the owner draws, so that what it invalidates meanwhile is kept for the next
  // Paint.
  const QRect clip = std::exchange(invalid_, QRect());
  // Taken before erasing, so that pixels erased and redrawn alike count as unchanged.
  const QImage before = image_.copy(clip);
  ImagePainter painter(image_, clip);
  if (std::exchange(erase_, false)) owner_.OnEraseBackground(painter);
  owner_.OnPaint(painter);
  const QRect difference = Difference(before, image_.copy(clip));
  // The difference is relative to the clip: (3, 4) in a clip at (20, 10) is (23, 14) in the image
  // and (25, 16) in the widget.
  changed_ = difference.isEmpty() ? QRect() : difference.translated(clip.topLeft());
  widget_->update(changed_.translated(kEdge, kEdge));
}

void NativeView::Describe(WindowView& view) const {
  // Needs a created view. The bounds are relative to the top-level window and leave out the edge.
  const QPoint corner = widget_->mapTo(widget_->window(), QPoint(kEdge, kEdge));
  view.view_bounds = FromQt(area().translated(corner));
  view.flashing = FromQt(changed_);
}

View::View() : native_(std::make_unique<NativeView>(*this)) {}

View::~View() = default;

void View::Create(Window& parent, const Rect& bounds, int /*id*/) {
  native_->Create(parent.native(), ToQt(bounds));
}

Rect View::ClientRect() const { return FromQt(native_->area()); }

void View::Invalidate(const Rect& area, bool erase) { native_->Invalidate(ToQt(area), erase); }

void View::Update() {
  native_->Paint();
  RefreshDisplay();
}

}  // namespace ui
