/*
 * Draws the bar meter, the voltmeter, the LED and the frame on plain canvases, from values that
 * callers read and write by number. Each control keeps its state in a PropertySet: a Put checks
 * the type, stores the value and asks the widget for a repaint, and the paint code later reads the
 * same set through As. DisplayControl joins the two by filling the background and handing over to
 * the Paint of the derived class. The bar meter nests two further sets in its own, so its values
 * are reached in two steps. MakeDisplayControl is the way in, and it refuses to build before the
 * workspace hosts such controls.
 */
#include "platform/ui/qt/display_controls.h"

#include <qdrawutil.h>

#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "platform/system/text.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_window.h"
#include "platform/ui/qt/workspace.h"

namespace ui {
namespace {

// Negative, so that it cannot collide with the positive numbers that the controls add to the same
// set.
constexpr int kBackColor = -501;
constexpr Color kNoReading = Rgb(96, 96, 96);  // A green bar would claim a success.
constexpr Color kBlack = Rgb(0, 0, 0);
constexpr int kPadding = 4;

// Properties whose types are fixed by their first values. A change is painted when the loop is next
// idle, so that the steps by which a page reaches a meter's range never flicker past.
class PropertySet : public Dispatch {
 public:
  // The widget is only borrowed, to be told of changes. The types of the values given here are the
  // types that Put will insist on from then on.
  PropertySet(QWidget* widget, std::map<int, Value> values)
      : widget_(widget), values_(std::move(values)) {}

  Value Get(int id, std::int16_t index) override {
    if (index != 0) throw std::out_of_range(sys::Format("No part %d of property %d", index, id));
    return Find(id);
  }

  // Nothing is converted: a property that began as a float refuses an int. Nested sets cannot be
  // replaced at all, not even by another Dispatch pointer, so the pointers stored by BarMeter stay
  // the ones it put there. Both checks come before the change, so a refused value leaves the old
  // one in place.
  void Put(int id, const Value& value) override {
    Value& property = Find(id);
    if (property.index() != value.index() || std::holds_alternative<Dispatch*>(value)) {
      throw std::invalid_argument(sys::Format("Property %d does not take this value", id));
    }
    // The exchange stores the new value and yields the old one, so putting an equal value again
    // costs no repaint.
    if (std::exchange(property, value) != value) widget_->update();
  }

  // Unlike Put, this replaces whatever is there, type included, and asks for no repaint. It is
  // meant for constructors, before anyone holds the set.
  void Add(int id, Value value) { values_[id] = std::move(value); }

  // Throws when the property is missing or T is not exactly its type. Since Put keeps the types,
  // an id and type that match the constructor go on matching.
  template <class T>
  const T& As(int id) const {
    return std::get<T>(values_.at(id));
  }
  QColor Ink(int id) const { return ToQColor(As<Color>(id)); }

 private:
  // Looks up without inserting, where operator[] would quietly create a property for a mistyped
  // number.
  Value& Find(int id) {
    const auto found = values_.find(id);
    if (found == values_.end()) throw std::invalid_argument(sys::Format("No property %d", id));
    return found->second;
  }

  QWidget* widget_;
  std::map<int, Value> values_;
};

class DisplayControl : public NativeControl {
 public:
  // The canvas gets a callback into this object while the derived part does not exist yet, so it
  // must not paint before construction is over: Paint has no body at this level.
  DisplayControl(NativeWindow& window, const ControlTemplate& layout)
      : NativeControl(window, layout,
                      new Canvas(window.panel, std::bind_front(&DisplayControl::PaintAll, this))),
        properties_(widget, {{kBackColor, kButtonFace}}) {}

  Dispatch* Properties() override { return &properties_; }

 protected:
  virtual void Paint(QPainter& painter, const QRect& area) const = 0;

  PropertySet properties_;

 private:
  // The background goes first and covers the whole area, so a Paint need not clear what an earlier
  // value left behind.
  void PaintAll(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, properties_.Ink(kBackColor));
    Paint(painter, area);
  }
};

class Frame3d : public DisplayControl {
 public:
  Frame3d(NativeWindow& window, const ControlTemplate& layout) : DisplayControl(window, layout) {
    // Puts the frame beneath its siblings, or it would cover controls made earlier that lie inside
    // it.
    widget->lower();
  }

 private:
  static constexpr int kBevel = 2;
  static constexpr int kRim = 5;

  void Paint(QPainter& painter, const QRect& area) const override {
    qDrawShadePanel(&painter, area, widget->palette(), /*sunken=*/false, kBevel);
    // The raised edge takes pixels 0 and 1, the sunken line pixel 5, which leaves a flat rim of
    // three pixels between them.
    qDrawShadePanel(&painter, area.adjusted(kRim, kRim, -kRim, -kRim), widget->palette(),
                    /*sunken=*/true);
  }
};

// From the top: the caption and the value, the track with the band and the bar, the scale.
class BarMeter : public DisplayControl {
 public:
  BarMeter(NativeWindow& window, const ControlTemplate& layout)
      : DisplayControl(window, layout),
        scale_(widget, {{kMinimum, -50.0f},
                        {kMaximum, 50.0f},
                        {kLowLimit, layout.low_limit},
                        {kHighLimit, layout.high_limit},
                        {kTickColor, kBlack},
                        {kEdgeColor, kBlack},
                        {kZeroColor, kBlack}}),
        bar_(widget, {{kBarColor, kNoReading}, {kValue, 0.0f}}) {
    // The sets are members, and the stored pointers do not own them. They are added in the body
    // because properties_ belongs to the base and is built before them.
    properties_.Add(kScale, &scale_);
    properties_.Add(kBar, &bar_);
  }

 private:
  // The same number means different things in different sets: 5 is the high limit in the scale but
  // the reading in the bar. A caller gets the reading by asking the control for 4, then that set
  // for 5.
  enum { kScale = 1, kBar = 4 };
  enum { kMinimum = 1, kMaximum, kLowLimit = 4, kHighLimit, kTickColor, kEdgeColor, kZeroColor };
  enum { kBarColor = 2, kValue = 5 };

  static constexpr int kValueWidth = 70;
  static constexpr int kTrackInset = 22;  // Room for half of the widest label.
  static constexpr int kTicks = 20;
  static constexpr int kTicksPerLabel = 5;
  static constexpr int kTickLength = 4;

  QRect Heading(const QRect& area) const {
    return {kTrackInset, 2, area.width() - 2 * kTrackInset, widget->fontMetrics().height()};
  }

  // Paint writes the value right-aligned into the same heading, so the caption must leave it
  // kValueWidth. In a meter 200 pixels wide the heading has 156, and the caption may use 86.
  bool TextFits() const override {
    return FitsOneLine(widget->font(), text,
                       Heading(widget->rect()).size() - QSize(kValueWidth, 0));
  }

  void Detail(ControlView& view) const override {
    view.value = bar_.As<float>(kValue);
    view.color = bar_.As<Color>(kBarColor);
    view.minimum = scale_.As<float>(kMinimum);
    view.maximum = scale_.As<float>(kMaximum);
    view.low_limit = scale_.As<float>(kLowLimit);
    view.high_limit = scale_.As<float>(kHighLimit);
  }

  // The part of the track between two values, and at least a pixel to either side of them.
  QRect Span(const QRect& track, double from, double to) const {
    // On a scale from -50 to 50, a value of 25 has a share of 0.75, which on a track 101 pixels
    // wide is 75 pixels from the left. Values off the scale stop at the nearer end.
    const auto x = [&](double value) {
      const double minimum = scale_.As<float>(kMinimum);
      const double share = (value - minimum) / (scale_.As<float>(kMaximum) - minimum);
      // An empty range can give 0/0, and a reading can itself be NaN. Neither can be clamped or
      // rounded to a pixel, so both go to the left end.
      if (std::isnan(share)) return track.left();
      return track.left() + qRound(std::clamp(share, 0.0, 1.0) * (track.width() - 1));
    };
    // The ends may come in either order, so a negative reading gives a bar that runs left from
    // zero.
    const auto [left, right] = std::minmax({x(from), x(to)});
    return QRect(QPoint(left - 1, track.top()), QPoint(right + 1, track.bottom())) & track;
  }

  void Paint(QPainter& painter, const QRect& area) const override {
    const QRect heading = Heading(area);
    // Below the track there is room for the ticks and for a line of labels as high as the heading.
    const QRect track(QPoint(heading.left(), heading.bottom() + 4),
                      QPoint(heading.right(), area.bottom() - heading.height() - kTickLength - 4));
    painter.setPen(Qt::black);
    painter.drawText(heading, Qt::AlignLeft, ToQt(text));
    PaintTrack(painter, track);
    PaintScale(painter, track);
    // The bold font stays with the painter, so it is set only after the caption and the scale
    // labels have been drawn in the normal one.
    painter.setFont(DialogFont(/*bold=*/true));
    painter.setPen(bar_.Ink(kBarColor));
    painter.drawText(heading, Qt::AlignRight, ToQt(sys::Format("%+.2f", bar_.As<float>(kValue))));
  }

  void PaintTrack(QPainter& painter, const QRect& track) const {
    const QColor band(170, 230, 170);
    painter.fillRect(track, Qt::white);
    // Later fills cover earlier ones: the band lies on the white, the zero line on the band and
    // the bar on top.
    painter.fillRect(Span(track, scale_.As<float>(kLowLimit), scale_.As<float>(kHighLimit)), band);
    // With zero inside the track, the span is three pixels wide, and taking one off each side
    // leaves a thin line.
    painter.fillRect(Span(track, 0, 0).adjusted(1, 0, -1, 0), scale_.Ink(kZeroColor));
    // The bar is slimmer than the track, so the band still shows above and below it. A track 20
    // pixels high gives a bar of 12.
    const int inset = track.height() / 5;
    painter.fillRect(Span(track, 0, bar_.As<float>(kValue)).adjusted(0, inset, 0, -inset),
                     bar_.Ink(kBarColor));
    painter.setPen(scale_.Ink(kEdgeColor));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle. The outline
    // thus runs just above and below the track, and on its first and last columns.
    painter.drawRect(track.adjusted(0, -1, -1, 0));
  }

  void PaintScale(QPainter& painter, const QRect& track) const {
    const double minimum = scale_.As<float>(kMinimum);
    const double span = scale_.As<float>(kMaximum) - minimum;
    // Both ends have a tick, which makes 21, and every fifth is labelled: -50, -25, 0, 25 and 50
    // on the initial scale.
    for (int tick = 0; tick <= kTicks; ++tick) {
      // Uses the same width less one as Span, so a tick stands exactly where the bar for its value
      // ends. Working from the tick number keeps rounding errors from adding up.
      const int x = track.left() + qRound((track.width() - 1.0) * tick / kTicks);
      const int y = track.bottom() + 1;
      const bool labelled = tick % kTicksPerLabel == 0;
      painter.setPen(scale_.Ink(kTickColor));
      painter.drawLine(x, y, x, y + (labelled ? kTickLength : kTickLength / 2));
      if (!labelled) continue;
      painter.setPen(Qt::black);
      // The rectangle is only an anchor: the label is centred on the tick and may spill over, as
      // clipping is off.
      painter.drawText(QRect(x, y + kTickLength + 1, 1, 1), Qt::AlignHCenter | Qt::TextDontClip,
                       ToQt(sys::Format("%g", minimum + span * tick / kTicks)));
    }
  }

  PropertySet scale_;
  PropertySet bar_;
};

// The caption above a dark window with the digits and their units.
class Voltmeter : public DisplayControl {
 public:
  Voltmeter(NativeWindow& window, const ControlTemplate& layout) : DisplayControl(window, layout) {
    properties_.Add(kValue, 0.0f);
    properties_.Add(kUnits, layout.units);
    // The limits are not painted here. They are kept for callers and for Detail.
    properties_.Add(kLowLimit, layout.low_limit);
    properties_.Add(kHighLimit, layout.high_limit);
  }

 private:
  enum { kValue = 2, kUnits, kLowLimit, kHighLimit };

  static constexpr int kLargestDigits = 30;

  bool TextFits() const override {
    return FitsOneLine(widget->font(), text, widget->size() - QSize(2 * kPadding, 0));
  }

  void Detail(ControlView& view) const override {
    view.value = properties_.As<float>(kValue);
    view.units = properties_.As<std::string>(kUnits);
    view.low_limit = properties_.As<float>(kLowLimit);
    view.high_limit = properties_.As<float>(kHighLimit);
  }

  void Paint(QPainter& painter, const QRect& area) const override {
    // Without a caption, the glass keeps the full height.
    QRect glass = area.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (!text.empty()) {
      painter.setPen(Qt::black);
      painter.drawText(glass.translated(0, -2), Qt::AlignHCenter, ToQt(text));
      glass.setTop(glass.top() + painter.fontMetrics().height());
    }
    const QBrush dark(QColor(16, 28, 20));
    qDrawShadePanel(&painter, glass, widget->palette(), /*sunken=*/true, 2, &dark);
    PaintReading(painter, glass.adjusted(2 * kPadding, 2, -2 * kPadding, -2));
  }

  void PaintReading(QPainter& painter, const QRect& room) const {
    // Units made only of blanks count as none, and the digits then get the whole width.
    const QString units = ToQt(properties_.As<std::string>(kUnits)).trimmed();
    // Temperatures are trimmed to about a hundredth of a degree, outputs to tens of microvolts.
    const int decimals = units.contains("deg", Qt::CaseInsensitive) ? 3 : 4;
    // A value of 1.23456 reads 1.235 in degrees and 1.2346 in other units.
    const QString digits = ToQt(sys::Format("%.*f", decimals, properties_.As<float>(kValue)));

    QFont font = DialogFont(/*bold=*/true);
    const int units_width = QFontMetrics(font).horizontalAdvance(units);
    const int digits_end = room.right() - (units.isEmpty() ? 0 : units_width + kPadding);
    font.setPixelSize(kLargestDigits);
    const int full_width = QFontMetrics(font).horizontalAdvance(digits);
    // The width of text grows nearly in step with its size, so one measurement at the largest size
    // is enough: digits 120 pixels wide at 30 need size 20 to fit into 80. The result is also held
    // to the height of the room, and to at least 1, since Qt accepts no smaller pixel size.
    const int fitting = kLargestDigits * (digits_end - room.left()) / full_width;
    font.setPixelSize(std::max(1, std::min({kLargestDigits, fitting, room.height()})));

    const QFontMetrics metrics(font);
    // Digits and units share this baseline. It centres by the height of capitals, because the full
    // font height includes descenders that digits lack.
    const int baseline = room.center().y() + metrics.capHeight() / 2 + 1;
    painter.setPen(QColor(110, 255, 140));
    painter.setFont(font);
    painter.drawText(digits_end - metrics.horizontalAdvance(digits), baseline, digits);
    painter.setFont(DialogFont(/*bold=*/true));
    painter.drawText(room.right() - units_width, baseline, units);
  }
};

class Led : public DisplayControl {
 public:
  Led(NativeWindow& window, const ControlTemplate& layout) : DisplayControl(window, layout) {
    properties_.Add(kColor, kBrightGreen);
    properties_.Add(kLit, false);
  }

 private:
  enum { kColor = 2, kLit = 6 };

  static constexpr Color kBrightGreen = Rgb(0, 220, 0);

  void Detail(ControlView& view) const override {
    view.color = properties_.As<Color>(kColor);
    view.checked = properties_.As<bool>(kLit);
  }

  QColor Glow() const {
    const QColor lamp = properties_.Ink(kColor);
    // An unlit lamp keeps its hue at 100/250 of its brightness, so its colour can be told before
    // it lights.
    if (!properties_.As<bool>(kLit)) return lamp.darker(250);
    // A lamp in the colour of the dialog would not be seen to be lit.
    return lamp == ToQColor(kButtonFace) ? ToQColor(kBrightGreen) : lamp;
  }

  void Paint(QPainter& painter, const QRect& area) const override {
    const QPointF center = QRectF(area).center();
    // The shorter side decides, so the lamp stays round: an area of 40 by 20 gives a radius of 7.
    const double radius = std::min(area.width(), area.height()) * 0.35;
    // The bright centre sits up and to the left by a third of the radius, like a reflection. Past
    // the gradient's own radius its last colour goes on, so the far rim is still filled.
    QRadialGradient lens(center - QPointF(radius, radius) / 3, radius);
    lens.setColorAt(0, Glow().lighter(180));
    lens.setColorAt(1, Glow());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 1.5));
    painter.setBrush(lens);
    painter.drawEllipse(center, radius, radius);
  }
};

}  // namespace

std::unique_ptr<NativeControl> MakeDisplayControl(NativeWindow& window,
                                                  const ControlTemplate& layout) {
  // Checked before the kind is looked at, so even the plain frame needs the container.
  if (!Workspace::Get().hosts_display_controls) {
    throw std::logic_error("A display control needs ui::EnableControlContainer");
  }
  switch (layout.kind) {
    case Kind::kBarMeter:
      return std::make_unique<BarMeter>(window, layout);
    case Kind::kVoltmeter:
      return std::make_unique<Voltmeter>(window, layout);
    case Kind::kLed:
      return std::make_unique<Led>(window, layout);
    // Any kind not named above becomes a frame, so callers must pass only display kinds.
    default:
      return std::make_unique<Frame3d>(window, layout);
  }
}

}  // namespace ui
