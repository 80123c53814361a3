/*
 * Wraps Qt's buttons, toggles, edit fields, drop-down lists and sliders as native controls, and
 * turns what the user does to them into notices posted to the window. Signals that Qt sends only
 * for user actions are used for clicks and selections, so changes made by the program post none of
 * those notices. The slider has a class of its own, which translates keys, mouse and wheel into
 * scroll codes and closes each gesture with kEndTrack. Each control also answers whether its text
 * fits or reports its state through Detail, reading the live widget where the user may have
 * changed it.
 */
#include "platform/ui/qt/input_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>
#include <cstdlib>
#include <utility>

#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_window.h"

namespace ui {
namespace {

constexpr QSize kButtonEdges(6, 2);

struct SliderStep {
  QSlider::SliderAction action;
  ScrollCode code;
  Qt::Key keys[2];
};

// Read in two directions: a key press finds its action here, and the action that Qt then announces
// finds its scroll code. Dragging the thumb has no row, as sliderMoved reports it. A step with a
// single key lists it twice.
constexpr SliderStep kSliderSteps[] = {
    {QSlider::SliderSingleStepSub, ScrollCode::kLineUp, {Qt::Key_Left, Qt::Key_Up}},
    {QSlider::SliderSingleStepAdd, ScrollCode::kLineDown, {Qt::Key_Right, Qt::Key_Down}},
    {QSlider::SliderPageStepSub, ScrollCode::kPageUp, {Qt::Key_PageUp, Qt::Key_PageUp}},
    {QSlider::SliderPageStepAdd, ScrollCode::kPageDown, {Qt::Key_PageDown, Qt::Key_PageDown}},
    {QSlider::SliderToMinimum, ScrollCode::kTop, {Qt::Key_Home, Qt::Key_Home}},
    {QSlider::SliderToMaximum, ScrollCode::kBottom, {Qt::Key_End, Qt::Key_End}},
};

// Reports what the user does to it as scroll codes.
class Slider : public QSlider {
 public:
  Slider(NativeWindow& window, int id)
      : QSlider(Qt::Horizontal, window.panel), window_(window), id_(id) {
    connect(this, &QSlider::sliderMoved, [this] { Report(ScrollCode::kThumbTrack); });
    connect(this, &QSlider::sliderReleased, [this] { Report(ScrollCode::kThumbPosition); });
    // Qt emits this once the slider position has moved but before value() follows, so a handler
    // run directly from here would still read the old value.
    connect(this, &QSlider::actionTriggered, [this](int action) {
      for (const SliderStep& step : kSliderSteps) {
        if (step.action == action) Report(step.code);
      }
    });
  }

  QPoint ThumbCenter() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)
        .center();
  }

 private:
  void Report(ScrollCode code) { window_.PostScroll(id_, code); }

  // With Shift, the arrows take page steps.
  void keyPressEvent(QKeyEvent* event) override {
    // Shift and Left trigger the page action, so kPageUp is reported and not kLineUp. The codes
    // come from triggerAction alone; reporting here as well would double them.
    for (const SliderStep& step : kSliderSteps) {
      if (event->key() != step.keys[0] && event->key() != step.keys[1]) continue;
      key_down_ = true;
      triggerAction(event->modifiers() & Qt::ShiftModifier ? Paged(step.action) : step.action);
      return;
    }
    // Other keys go on to the parent widgets, which is how Enter and Escape get past a focused
    // slider.
    event->ignore();
  }

  // Only the line steps change. Page steps and jumps to an end are returned as they are.
  static SliderAction Paged(SliderAction action) {
    if (action == SliderSingleStepSub) return SliderPageStepSub;
    return action == SliderSingleStepAdd ? SliderPageStepAdd : action;
  }

  void keyReleaseEvent(QKeyEvent* event) override {
    // A held key can send repeated releases, and only the real one ends the movement. The flag
    // also drops the release of a key that was pressed while another widget had the focus.
    if (!event->isAutoRepeat() && std::exchange(key_down_, false)) Report(ScrollCode::kEndTrack);
  }

  void mousePressEvent(QMouseEvent* event) override {
    QSlider::mousePressEvent(event);
    // Or-ed in, so that a second button which the slider does not accept leaves the first press on
    // record.
    mouse_down_ |= event->isAccepted();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // Qt's handler goes first, because it emits sliderReleased. After a drag, the window thus gets
    // kThumbPosition, then kEndTrack, then the notice of the released mouse.
    QSlider::mouseReleaseEvent(event);
    // Waits until the last button is up, and reports only if a press was accepted here.
    if (event->buttons() || !std::exchange(mouse_down_, false)) return;
    Report(ScrollCode::kEndTrack);
    window_.PostMouseReleased(id_);
  }

  // A notch is a line, or a page with Shift or Ctrl, away from the user towards the maximum; each
  // reports its scroll code, so that what the thumb stands for follows it.
  void wheelEvent(QWheelEvent* event) override {
    wheel_ += event->angleDelta().y() + event->angleDelta().x();
    const bool paged = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    // Fine wheels send parts of a notch, which is 120. Three turns of 50 make 150: one step, with
    // 30 kept for the next event. Division rounds towards zero, so -150 likewise gives one step
    // back and keeps -30.
    const int notches = wheel_ / QWheelEvent::DefaultDeltasPerStep;
    wheel_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    for (int i = 0; i < std::abs(notches); ++i) {
      const SliderAction line = notches > 0 ? SliderSingleStepAdd : SliderSingleStepSub;
      triggerAction(paged ? Paged(line) : line);
    }
    // One end for the whole event, however many notches it held, and none while parts are still
    // being gathered.
    if (notches != 0) Report(ScrollCode::kEndTrack);
    event->accept();
  }

  NativeWindow& window_;
  int id_;
  bool key_down_ = false;
  bool mouse_down_ = false;
  int wheel_ = 0;  // What is left of a notch, in eighths of a degree.
};

QWidget* MakeToggle(Kind kind, QWidget* parent) {
  if (kind == Kind::kRadioButton) return new QRadioButton(parent);
  return new QCheckBox(parent);
}

}  // namespace

ButtonControl::ButtonControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout, new QPushButton(window.panel)) {
  // The parameter hides the member of the same name, so the lambda, which captures only this, has
  // to name the member explicitly.
  QObject::connect(static_cast<QPushButton*>(widget), &QPushButton::clicked,
                   [this] { this->window.PostPress(*this); });
}

void ButtonControl::ShowText() { static_cast<QPushButton*>(widget)->setText(Literal(text)); }

bool ButtonControl::TextFits() const {
  return FitsOneLine(widget->font(), text, widget->size() - kButtonEdges);
}

ToggleControl::ToggleControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout, MakeToggle(layout.kind, window.panel)) {
  if (kind == Kind::kRadioButton) JoinGroup();
  // Qt emits clicked for the user's clicks but not for setChecked, so SetChecked does not come
  // back as a notice.
  QObject::connect(&button(), &QAbstractButton::clicked, [this] { this->window.PostClicked(id); });
}

// Neighbours in order of creation form a group: two radio buttons, a check box and another radio
// button make two groups. This relies on the new control not being in window.controls yet, so that
// back() is the one before it. A new group belongs to the panel, which deletes it.
void ToggleControl::JoinGroup() {
  const NativeControl* previous = window.controls.empty() ? nullptr : window.controls.back().get();
  QButtonGroup* group = previous && previous->kind == Kind::kRadioButton
                            ? static_cast<const ToggleControl*>(previous)->button().group()
                            : new QButtonGroup(window.panel);
  group->addButton(&button());
}

void ToggleControl::SetChecked(bool checked) {
  // An exclusive group would refuse to be left without a checked button.
  QButtonGroup* group = button().group();
  // When a button is being checked, the group stays exclusive and so clears the others. It is
  // loosened only for unchecking, and restored straight afterwards.
  if (group) group->setExclusive(checked);
  button().setChecked(checked);
  if (group) group->setExclusive(true);
}

void ToggleControl::ShowText() { button().setText(Literal(text)); }

bool ToggleControl::TextFits() const {
  QStyleOptionButton option;
  option.initFrom(widget);
  const auto label =
      kind == Kind::kRadioButton ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
  // Only the room beside the indicator counts, and its width depends on the style.
  const int width = widget->style()->subElementRect(label, &option, widget).width();
  return FitsOneLine(widget->font(), text, {width, widget->height()});
}

void ToggleControl::Detail(ControlView& view) const { view.checked = button().isChecked(); }

EditControl::EditControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout, new QLineEdit(window.panel)) {
  if (style & kCentered) static_cast<QLineEdit*>(widget)->setAlignment(Qt::AlignCenter);
}

// Asks the field itself, since typing does not pass through ShowText.
std::string EditControl::Text() const {
  return static_cast<QLineEdit*>(widget)->text().toStdString();
}

void EditControl::ShowText() { static_cast<QLineEdit*>(widget)->setText(ToQt(text)); }

ListControl::ListControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout, new QComboBox(window.panel)) {
  // Sent only when the user picks an item, even the same one again. The index changes in Add and
  // ShowText therefore post nothing.
  QObject::connect(&box(), &QComboBox::activated,
                   [this] { this->window.PostSelectionChanged(id); });
}

// Items are kept twice, in items_ and in the box, and must stay in the same order because Text
// uses the box's index on items_. In an empty list the saved selection is -1, and restoring it
// leaves nothing selected.
void ListControl::Add(const std::string& item, std::int32_t data) {
  const int selection = box().currentIndex();  // Qt selects the first item by itself.
  items_.push_back(item);
  box().addItem(ToQt(item), data);
  box().setCurrentIndex(selection);
}

void ListControl::Clear() {
  items_.clear();
  box().clear();
}

std::string ListControl::Text() const {
  return box().currentIndex() < 0 ? std::string() : items_[box().currentIndex()];
}

// The match is exact and the first of equal items wins. Text that is not in the list gives -1,
// which clears the selection.
void ListControl::ShowText() { box().setCurrentIndex(box().findText(ToQt(text))); }

// A template's height includes the list that drops down.
QRect ListControl::Geometry(const QRect& bounds) const {
  return {bounds.topLeft(), QSize(bounds.width(), box().sizeHint().height())};
}

// Tests the selected item only, not the longest in the list.
bool ListControl::TextFits() const {
  QStyleOptionComboBox option;
  option.initFrom(widget);
  const QRect field = widget->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, widget);
  return FitsOneLine(widget->font(), Text(), {field.width() - 2, widget->height()});
}

void ListControl::Detail(ControlView& view) const {
  view.items = items_;
  // This is -1 when nothing is selected.
  view.position = box().currentIndex();
}

TrackbarControl::TrackbarControl(NativeWindow& window, const ControlTemplate& layout)
    : NativeControl(window, layout, new Slider(window, layout.id)) {
  // Qt's own range would end at 99.
  slider().setRange(0, 100);
}

// The cast holds because the constructor creates a Slider and nothing else. The point is in the
// slider's own coordinates.
QPoint TrackbarControl::ThumbCenter() const { return static_cast<Slider*>(widget)->ThumbCenter(); }

void TrackbarControl::Detail(ControlView& view) const {
  view.position = slider().value();
  view.minimum = static_cast<float>(slider().minimum());
  view.maximum = static_cast<float>(slider().maximum());
}

}  // namespace ui
