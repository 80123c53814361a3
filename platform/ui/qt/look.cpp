/*
 * Measures text and turns dialog units into pixels, all from one font. DialogUnit derives the size
 * of a unit from the bold face, UnitsToPixels and PixelsToUnits convert with it, and the Fits
 * functions compare laid-out text with its room. Font metrics need a running QApplication, so
 * measuring has to wait until there is one.
 */
#include "platform/ui/qt/look.h"

#include <QFontMetrics>
#include <cmath>
#include <utility>

namespace ui {
namespace {

constexpr int kFontPixels = 12;
constexpr int kLinePadding = 2;  // Lets a control that is one line high have an edge.

// In pixels.
QSizeF DialogUnit() {
  static const QSizeF unit = [] {
    const QFontMetricsF metrics(DialogFont(/*bold=*/true));
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // A unit is a quarter of the mean letter width and an eighth of the line height: a mean of 6.4
    // gives 7 and so 1.75 pixels across, a height of 14 gives 16 and so 2 down.
    const double width = std::ceil(metrics.horizontalAdvance(letters) / letters.size());
    const double height = std::round(metrics.height()) + kLinePadding;
    return QSizeF(width / 4, height / 8);
  }();
  return unit;
}

bool Fits(const QSize& size, const QSize& room) {
  return size.isEmpty() || (size.width() <= room.width() && size.height() <= room.height());
}

}  // namespace

QFont DialogFont(bool bold) {
  QFont font("Liberation Sans");
  font.setPixelSize(kFontPixels);
  font.setBold(bold);
  return font;
}

QRect UnitsToPixels(const Rect& units, double stretch) {
  const double across = DialogUnit().width() * stretch;
  const double down = DialogUnit().height();
  return {qRound(units.x * across), qRound(units.y * down), qRound(units.width * across),
          qRound(units.height * down)};
}

QSize PixelsToUnits(const QSize& pixels) {
  return {static_cast<int>(std::ceil(pixels.width() / DialogUnit().width())),
          static_cast<int>(std::ceil(pixels.height() / DialogUnit().height()))};
}

QSize WrappedSize(const QFont& font, const std::string& text, int width) {
  // For a text of blanks alone the search yields npos, and npos + 1 wraps to 0, so `inked` is
  // empty.
  const std::string inked = text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
  if (inked.empty()) return {0, 0};
  return QFontMetrics(font)
      .boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap | Qt::TextExpandTabs, ToQt(inked))
      .size();
}

bool FitsWrapped(const QFont& font, const std::string& text, const QSize& room) {
  return Fits(WrappedSize(font, text, room.width()), room);
}

bool FitsOneLine(const QFont& font, const std::string& text, const QSize& room) {
  return Fits(WrappedSize(font, text, QWIDGETSIZE_MAX), room);
}

void PaintOutline(QPainter& painter, const QRect& area) {
  painter.setPen(ToQColor(kButtonFace).darker(140));
  // A one-pixel pen draws the right and bottom edges just outside the rectangle it is given.
  painter.drawRect(area.adjusted(0, 0, -1, -1));
}

Canvas::Canvas(QWidget* parent, Paint paint) : QWidget(parent), paint_(std::move(paint)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Canvas::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  paint_(painter, rect());
}

}  // namespace ui
