/*
 * Carries out calls on control handles by passing them to the Qt widgets behind them. Each call
 * first checks that there is a control, and for special kinds that it has the right type;
 * otherwise it does nothing or returns a neutral value. Changes of text and visibility are also
 * published through the frame of the control's window.
 */
#include "platform/ui/controls.h"

#include "platform/ui/qt/application.h"
#include "platform/ui/qt/input_controls.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_frame.h"
#include "platform/ui/qt/static_controls.h"

namespace ui {
namespace {

// A weight of 600 or more is shown as bold, so 700 is bold and 500 is not.
constexpr int kLightestBold = 600;

// Null for no control, and for a control of another kind.
template <class Specific>
Specific* As(NativeControl* control) {
  // The cast of a null pointer is null, so callers need not test the handle first.
  return dynamic_cast<Specific*>(control);
}

// The trackbar control wraps its slider, so the setters below reach it through here and share one
// null test.
QSlider* SliderOf(NativeControl* control) {
  const auto* trackbar = As<TrackbarControl>(control);
  return trackbar ? &trackbar->slider() : nullptr;
}

void Changed(NativeControl& control) { control.window.Frame().Publish(); }

}  // namespace

std::string Control::Text() const { return native_ ? native_->Text() : std::string(); }

void Control::SetText(const std::string& text) const {
  // Setting the same text again stops here, so a caller may repeat it in a loop without publishing
  // each time.
  if (!native_ || text == native_->Text()) return;
  native_->SetText(text);
  Changed(*native_);
}

// Only the weight is used; the font's other settings have no effect here.
void Control::SetFont(const Font& font) const {
  if (native_) native_->SetBold(font.weight >= kLightestBold);
}

void Control::Show(bool visible) const {
  if (!native_ || visible == native_->Visible()) return;
  native_->widget->setVisible(visible);
  Changed(*native_);
}

// Unlike Show, this doesn't compare with the present state, and it refreshes the display instead
// of publishing.
void Control::Enable(bool enabled) const {
  if (!native_) return;
  native_->widget->setEnabled(enabled);
  RefreshDisplay();
}

void Control::Focus() const {
  // A control that can't be operated is left without the focus, which stays where it was.
  if (native_ && native_->Operable()) native_->widget->setFocus();
}

Rect Control::Bounds() const { return native_ ? FromQt(native_->widget->geometry()) : Rect(); }

void Control::Move(const Rect& bounds) const {
  if (native_) native_->Place(ToQt(bounds));
}

// Measures with the present font and inner width, so set the font and bounds before asking.
int Control::TextHeight() const {
  if (!native_) return 0;
  const QWidget& widget = *native_->widget;
  return WrappedSize(widget.font(), native_->Text(), widget.contentsRect().width()).height();
}

bool Control::Checked() const {
  const auto* toggle = As<ToggleControl>(native_);
  return toggle && toggle->button().isChecked();
}

void Control::SetChecked(bool checked) const {
  if (auto* toggle = As<ToggleControl>(native_)) toggle->SetChecked(checked);
}

Dispatch* Control::Properties() const { return native_ ? native_->Properties() : nullptr; }

void DropList::Add(const std::string& text, std::int32_t data) const {
  if (auto* list = As<ListControl>(native_)) list->Add(text, data);
}

void DropList::Clear() const {
  if (auto* list = As<ListControl>(native_)) list->Clear();
}

int DropList::Count() const {
  const auto* list = As<ListControl>(native_);
  return list ? list->box().count() : 0;
}

std::int32_t DropList::ItemData(int index) const {
  const auto* list = As<ListControl>(native_);
  // An index outside the list yields an invalid QVariant, which toInt turns into 0. An item stored
  // with 0 looks the same.
  return list ? list->box().itemData(index).toInt() : 0;
}

int DropList::Selection() const {
  const auto* list = As<ListControl>(native_);
  return list ? list->box().currentIndex() : -1;
}

void DropList::Select(int index) const {
  // An index of -1 clears the selection.
  if (auto* list = As<ListControl>(native_)) list->box().setCurrentIndex(index);
}

void ProgressBar::SetRange(int minimum, int maximum) const {
  if (auto* bar = As<ProgressControl>(native_)) bar->SetRange(minimum, maximum);
}

void ProgressBar::SetStep(int step) const {
  if (auto* bar = As<ProgressControl>(native_)) bar->step = step;
}

void ProgressBar::SetPosition(int position) const {
  if (auto* bar = As<ProgressControl>(native_)) bar->SetPosition(position);
}

int ProgressBar::Position() const {
  const auto* bar = As<ProgressControl>(native_);
  return bar ? bar->position() : 0;
}

void ProgressBar::StepIt() const {
  if (auto* bar = As<ProgressControl>(native_)) {
    // The sum is formed in 64 bits because it may not fit an int. No limit is applied here: 95
    // with a step of 10 hands 105 to SetPosition.
    bar->SetPosition(std::int64_t{bar->position()} + bar->step);
  }
}

void Trackbar::SetRange(int minimum, int maximum) const {
  if (QSlider* slider = SliderOf(native_)) slider->setRange(minimum, maximum);
}

void Trackbar::SetLineSize(int size) const {
  if (QSlider* slider = SliderOf(native_)) slider->setSingleStep(size);
}

void Trackbar::SetPageSize(int size) const {
  if (QSlider* slider = SliderOf(native_)) slider->setPageStep(size);
}

void Trackbar::SetTickFrequency(int frequency) const {
  if (QSlider* slider = SliderOf(native_)) {
    // A slider draws no ticks by default, so the interval alone would show nothing.
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(frequency);
  }
}

void Trackbar::SetPosition(int position) const {
  if (QSlider* slider = SliderOf(native_)) {
    // Blocking the signals keeps a move made by the program from looking like one made by the
    // user. The slider still repaints, and the signals return at the end of the scope.
    const QSignalBlocker no_notice(slider);
    slider->setValue(position);
  }
}

int Trackbar::Position() const {
  const QSlider* slider = SliderOf(native_);
  return slider ? slider->value() : 0;
}

}  // namespace ui
