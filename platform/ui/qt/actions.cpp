/*
 * Turns each Action into Qt events sent straight to the widgets of one frame. Perform visits the
 * variant with a Hand, whose overload for the action finds the target and sends the events; they
 * are handled before the call returns. Most overloads go through Reach, which refuses a control
 * that is not shown or cannot be operated and otherwise gives it the focus, as a real click would.
 * Quit differs: it touches no widget and only posts a message.
 */
#include "platform/ui/qt/actions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include "platform/ui/message_loop.h"
#include "platform/ui/qt/input_controls.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_frame.h"
#include "platform/ui/qt/native_sheet.h"

namespace ui {
namespace {

constexpr int kIndicatorCenter = 7;  // From the left of a radio button or a check box.

// In the order of Key.
constexpr Qt::Key kQtKeys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,    Qt::Key_Space,
                               Qt::Key_Left,   Qt::Key_Right,  Qt::Key_PageUp, Qt::Key_PageDown,
                               Qt::Key_Home,   Qt::Key_End,    Qt::Key_Up,     Qt::Key_Down};

void SendMouse(QWidget& widget, QEvent::Type type, const QPoint& at) {
  // Qt reports the buttons as they are after the event, so the left one is held on a press and no
  // longer on a release.
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

void SendClick(QWidget& widget, const QPoint& at) {
  SendMouse(widget, QEvent::MouseButtonPress, at);
  SendMouse(widget, QEvent::MouseButtonRelease, at);
}

void SendKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(&widget, &event);
  }
}

class Hand {
 public:
  explicit Hand(NativeFrame& frame) : frame_(frame) {}

  void operator()(const action::Click& click) const {
    if (const auto* button = Reach<ButtonControl>(click.id)) {
      SendClick(*button->widget, button->widget->rect().center());
    } else if (const auto* toggle = Reach<ToggleControl>(click.id)) {
      // Aims at the indicator, since the centre of a wide control may lie beyond its text. In one
      // 20 pixels high the click lands at (7, 10).
      SendClick(*toggle->widget, {kIndicatorCenter, toggle->widget->height() / 2});
    } else {
      // A control of another kind gets no click, but still takes the focus if it can.
      Reach<NativeControl>(click.id);
    }
  }

  void operator()(const action::Choose& choice) const {
    const auto* list = Reach<ListControl>(choice.list_id);
    // The index is checked before F4 opens the list, so a bad one does not leave it open.
    if (!list || choice.index < 0 || choice.index >= list->box().count()) return;
    SendKey(list->box(), Qt::Key_F4);
    QAbstractItemView& items = *list->box().view();
    const QModelIndex item = items.model()->index(choice.index, 0);
    // Scrolling must come before visualRect, which gives the row's place in the viewport as it is
    // now scrolled. For a row 300 pixels wide in a viewport of 100, the intersection moves the
    // click from x = 149 to x = 49.
    items.scrollTo(item);
    // The row of a narrow list is wider than what shows of it.
    SendClick(*items.viewport(), (items.visualRect(item) & items.viewport()->rect()).center());
  }

  void operator()(const action::Type& typing) const {
    const auto* edit = Reach<EditControl>(typing.id);
    if (!edit) return;
    // Selecting all and deleting makes the typing replace the old text; an empty string just
    // clears the box.
    SendKey(*edit->widget, Qt::Key_A, Qt::ControlModifier);
    SendKey(*edit->widget, Qt::Key_Delete);
    for (const QChar character : ToQt(typing.text)) {
      // The edit box inserts the event's text, so the key code need not name the character.
      SendKey(*edit->widget, Qt::Key_unknown, Qt::NoModifier, character);
    }
  }

  void operator()(const action::Press& press) const {
    // If the named control cannot be reached, the key is dropped rather than sent to whatever has
    // the focus.
    if (press.id != kNoId && !Reach<NativeControl>(press.id)) return;
    QWidget* focus = frame_.panel->focusWidget();
    // focusWidget can still name a widget that has since been hidden or disabled; the key then
    // goes to the panel.
    const bool usable = focus && focus->isVisible() && focus->isEnabled();
    Qt::Key key = kQtKeys[static_cast<int>(press.key)];
    Qt::KeyboardModifiers modifiers;
    if (press.shift) modifiers |= Qt::ShiftModifier;
    if (press.control) modifiers |= Qt::ControlModifier;
    // As the keyboard reports it.
    if (key == Qt::Key_Tab && press.shift) key = Qt::Key_Backtab;
    SendKey(usable ? *focus : *frame_.panel, key, modifiers);
  }

  void operator()(const action::Wheel& wheel) const {
    // Repeats the tests of Reach instead of calling it, because Reach would move the focus. A step
    // is 120 in Qt, so -2 notches become a delta of -240.
    const NativeControl* control = frame_.FindShown(wheel.id);
    if (!control || !control->Operable() || !frame_.TakesInput()) return;
    QWidget& widget = *control->widget;
    const QPoint at = widget.rect().center();
    QWheelEvent event(at, widget.mapToGlobal(at), {},
                      {0, wheel.notches * QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton,
                      wheel.shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
  }

  void operator()(const action::Drag& drag) const {
    const auto* trackbar = Reach<TrackbarControl>(drag.id);
    if (!trackbar) return;
    // The position is set between press and release, so the slider takes it as a drag. ThumbCenter
    // is asked again for the release because the thumb has moved by then.
    SendMouse(trackbar->slider(), QEvent::MouseButtonPress, trackbar->ThumbCenter());
    // A range may have more positions than the track has pixels.
    trackbar->slider().setSliderPosition(drag.position);
    SendMouse(trackbar->slider(), QEvent::MouseButtonRelease, trackbar->ThumbCenter());
  }

  void operator()(const action::SelectTab& tab) const {
    const auto* sheet = dynamic_cast<const NativeSheet*>(&frame_);
    // A frame that is no sheet, or a sheet without tabs, ignores the action.
    TabRows* tabs = sheet ? sheet->tabs() : nullptr;
    if (!tabs || tab.index < 0 || tab.index >= tabs->count()) return;
    SendClick(*tabs, tabs->TabRect(tab.index).center());
  }

  void operator()(const action::Close& /*close*/) const {
    QCloseEvent event;
    QApplication::sendEvent(frame_.panel, &event);
  }

  void operator()(const action::Quit& /*quit*/) const { PostQuit(); }

 private:
  // The control, now with the focus; null where it is of another kind or cannot be operated.
  template <class Specific>
  Specific* Reach(int id) const {
    auto* control = dynamic_cast<Specific*>(frame_.FindShown(id));
    if (!control || !control->Operable() || !frame_.TakesInput()) return nullptr;
    // Reached only after the tests, so a refused action leaves the focus alone. Widgets that
    // accept no focus are operated without it.
    if (control->widget->focusPolicy() != Qt::NoFocus) control->widget->setFocus();
    return control;
  }

  NativeFrame& frame_;
};

}  // namespace

void Perform(const Action& action, NativeFrame& frame) { std::visit(Hand(frame), action); }

}  // namespace ui
