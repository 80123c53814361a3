#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/ui/drawing.h"

// The layer's colours, fonts and measures in Qt's terms.
namespace ui {

inline QRect ToQt(const Rect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }
inline Rect FromQt(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }
inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// For buttons and tabs, where Qt would take an ampersand for the mark of a shortcut.
inline QString Literal(const std::string& text) { return ToQt(text).replace("&", "&&"); }

// Of a colour that is not a system colour.
constexpr QRgb ToPixel(Color color) {
  return qRgb(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}
inline QColor ToQColor(Color color) { return ToPixel(TranslateColor(color)); }

// Every face and height is shown in one family and size, so that a layout holds on any screen.
QFont DialogFont(bool bold);

QRect UnitsToPixels(const Rect& units, double stretch);
// Rounds up.
QSize PixelsToUnits(const QSize& pixels);

// The room that `text` takes when it is wrapped at words to `width`. Trailing blanks take none.
QSize WrappedSize(const QFont& font, const std::string& text, int width);
bool FitsWrapped(const QFont& font, const std::string& text, const QSize& room);
bool FitsOneLine(const QFont& font, const std::string& text, const QSize& room);

void PaintOutline(QPainter& painter, const QRect& area);

// A widget that a function paints and that takes no input.
class Canvas : public QWidget {
 public:
  using Paint = std::function<void(QPainter&, const QRect& area)>;

  Canvas(QWidget* parent, Paint paint);

 private:
  void paintEvent(QPaintEvent* event) override;

  Paint paint_;
};

}  // namespace ui
