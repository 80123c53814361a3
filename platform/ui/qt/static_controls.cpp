/*
 * Shows text, pictures, lines, group boxes and progress through Qt widgets or painted canvases.
 * Each constructor hands NativeControl a new widget, and the later casts of `widget` rely on the
 * type chosen there. Geometry may claim more room than the template gives, and TextFits measures
 * the text against the room that is left inside frames and indents.
 */
#include "platform/ui/qt/static_controls.h"

#include <qdrawutil.h>

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "platform/ui/qt/application.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_window.h"

namespace ui {
namespace {

constexpr int kLineThickness = 2;
constexpr int kTitleIndent = 8;
constexpr int kTitleGap = 3;

QImage ToImage(const Bitmap& bitmap) {
  QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
  // Four bytes a pixel leave no padding between rows, so the image fills as one run. The bitmap
  // must hold width times height colours, row by row. Transparent ones become 0, which has no
  // alpha.
  std::ranges::transform(bitmap.pixels, reinterpret_cast<QRgb*>(image.bits()),
                         [](Color color) { return color == kTransparent ? 0 : ToPixel(color); });
  return image;
}

}  // namespace

TextControl::TextControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout, new QLabel(window.panel)) {
  auto* label = static_cast<QLabel*>(widget);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // By default QLabel guesses the format, and would render text that looks like markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // The default indent grows once a label has a frame, which would narrow a sunken text.
  label->setIndent(0);
  label->setAlignment(Qt::AlignTop | (style & kCentered ? Qt::AlignHCenter : Qt::AlignLeft));
  if (style & kSunken) label->setFrameStyle(int{QFrame::Panel} | QFrame::Sunken);
}

void TextControl::ShowText() { static_cast<QLabel*>(widget)->setText(ToQt(text)); }

bool TextControl::TextFits() const {
  return FitsWrapped(widget->font(), text, widget->contentsRect().size());
}

// Keeps a pointer to the template's bitmap and reads it at each paint, so the bitmap must outlive
// the control.
PictureControl::PictureControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout,
                    new Canvas(window.panel, std::bind_front(&PictureControl::Paint, this))),
      picture_(layout.picture) {}

// A picture of 40 by 40 in bounds of 20 by 30 at (10, 10) is centred at (0, 5), and the union is
// 40 by 40 from there. Without a picture the bounds stay as they are.
QRect PictureControl::Geometry(const QRect& bounds) const { return bounds | PictureIn(bounds); }

QRect PictureControl::PictureIn(const QRect& area) const {
  if (!picture_) return {};
  return {area.x() + (area.width() - picture_->width) / 2,
          area.y() + (area.height() - picture_->height) / 2, picture_->width, picture_->height};
}

void PictureControl::Paint(QPainter& painter, const QRect& area) const {
  if (picture_) painter.drawImage(PictureIn(area), ToImage(*picture_));
  // Drawn last, so that the picture does not cover the edge.
  if (style & kSunken) qDrawShadePanel(&painter, area, widget->palette(), /*sunken=*/true);
}

LineControl::LineControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout, new QFrame(window.panel)) {
  const bool upright = layout.bounds.height > layout.bounds.width;
  static_cast<QFrame*>(widget)->setFrameShape(upright ? QFrame::VLine : QFrame::HLine);
  static_cast<QFrame*>(widget)->setFrameShadow(QFrame::Sunken);
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A line of 100 by 0 becomes 100 by 2, enough for its sunken shadow.
QRect LineControl::Geometry(const QRect& bounds) const {
  return {bounds.topLeft(), bounds.size().expandedTo({kLineThickness, kLineThickness})};
}

GroupBoxControl::GroupBoxControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout,
                    new Canvas(window.panel, std::bind_front(&GroupBoxControl::Paint, this))) {
  // Puts the box beneath siblings that were created before it; later ones lie above it anyway.
  widget->lower();
}

bool GroupBoxControl::TextFits() const {
  return FitsOneLine(widget->font(), text, widget->size() - QSize(2 * kTitleIndent, 0));
}

void GroupBoxControl::Paint(QPainter& painter, const QRect& area) const {
  const int line = painter.fontMetrics().height();
  // With a font 16 pixels high the top edge runs at 8, through the middle of the title. The fill
  // below then breaks the edge: a title 40 wide clears x from 5 to 51.
  qDrawShadeRect(&painter, area.adjusted(0, line / 2, 0, 0), widget->palette(), /*sunken=*/true);
  if (text.empty()) return;
  const QRect title(kTitleIndent, 0, painter.fontMetrics().horizontalAdvance(ToQt(text)), line);
  painter.fillRect(title.adjusted(-kTitleGap, 0, kTitleGap, 0), widget->palette().window());
  painter.drawText(title, Qt::TextDontClip, ToQt(text));
}

ProgressControl::ProgressControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout, new QProgressBar(window.panel)) {
  static_cast<QProgressBar*>(widget)->setTextVisible(false);
  static_cast<QProgressBar*>(widget)->setValue(0);
}

void ProgressControl::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum is raised to it, because std::clamp needs ordered limits.
  maximum_ = std::max(minimum, maximum);
  // Qt would animate a bar whose range is 0 to 0.
  static_cast<QProgressBar*>(widget)->setRange(minimum_, maximum_ == 0 ? 1 : maximum_);
  // Fits the old position to the new range: 80 becomes 50 when the range shrinks to 0 to 50.
  SetPosition(position_);
}

void ProgressControl::SetPosition(std::int64_t position) {
  // Clamps before narrowing, so that 3000000000 ends at the maximum and does not wrap round.
  position_ = static_cast<int>(std::clamp<std::int64_t>(position, minimum_, maximum_));
  static_cast<QProgressBar*>(widget)->setValue(position_);
  RefreshDisplay();
}

// Reports the stored range and not the bar's: after SetRange(0, 0) the maximum is 0 here, though
// the bar got 1.
void ProgressControl::Detail(ControlView& view) const {
  view.position = position_;
  view.minimum = static_cast<float>(minimum_);
  view.maximum = static_cast<float>(maximum_);
}

}  // namespace ui
