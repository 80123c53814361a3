/*
 * Builds controls from their templates and gives the behaviour that the kinds share. MakeControl
 * picks the subclass, then sets text, place and state. Describe reads the current state back from
 * the widget and lets the subclass add its own details. Whether the text fits is remembered in
 * measured_ and worked out again after a change of text, font or place.
 */
#include "platform/ui/qt/native_control.h"

#include "platform/ui/qt/display_controls.h"
#include "platform/ui/qt/input_controls.h"
#include "platform/ui/qt/look.h"
#include "platform/ui/qt/native_window.h"
#include "platform/ui/qt/static_controls.h"

namespace ui {
namespace {

std::unique_ptr<NativeControl> MakeKind(NativeWindow& window, const ControlTemplate& layout) {
  switch (layout.kind) {
    case Kind::kText:
      return std::make_unique<TextControl>(window, layout);
    case Kind::kPicture:
      return std::make_unique<PictureControl>(window, layout);
    case Kind::kLine:
      return std::make_unique<LineControl>(window, layout);
    case Kind::kGroupBox:
      return std::make_unique<GroupBoxControl>(window, layout);
    case Kind::kProgressBar:
      return std::make_unique<ProgressControl>(window, layout);
    case Kind::kButton:
      return std::make_unique<ButtonControl>(window, layout);
    case Kind::kRadioButton:
    case Kind::kCheckBox:
      return std::make_unique<ToggleControl>(window, layout);
    case Kind::kEditBox:
      return std::make_unique<EditControl>(window, layout);
    case Kind::kDropList:
      return std::make_unique<ListControl>(window, layout);
    case Kind::kTrackbar:
      return std::make_unique<TrackbarControl>(window, layout);
    default:
      return MakeDisplayControl(window, layout);
  }
}

}  // namespace

NativeControl::NativeControl(NativeWindow& window, const ControlTemplate& layout, QWidget* widget)
    : window(window), kind(layout.kind), id(layout.id), style(layout.style), widget(widget) {}

void NativeControl::SetText(const std::string& new_text) {
  text = new_text;
  ShowText();
}

void NativeControl::SetBold(bool bold) {
  widget->setFont(DialogFont(bold));
  measured_.reset();
}

void NativeControl::Place(const QRect& bounds) {
  widget->setGeometry(Geometry(bounds));
  measured_.reset();
}

ControlView NativeControl::Describe() const {
  ControlView view;
  view.kind = kind;
  view.id = id;
  view.bounds = FromQt(QRect(widget->mapTo(widget->window(), QPoint()), widget->size()));
  view.text = Text();
  view.visible = Visible();
  view.enabled = widget->isEnabled();
  // A hidden or disabled control doesn't count as focused, whatever the window reports.
  view.focused = widget->window()->focusWidget() == widget && Operable();
  view.bold = widget->font().bold();
  if (view.visible) {
    // SetText doesn't reset the measurement, and a subclass may report a text of its own, so the
    // text is compared here; font and size are covered by the resets in SetBold and Place.
    if (!measured_ || measured_->text != view.text) measured_ = {view.text, TextFits()};
    // The geometry is relative to the panel, so a control that sticks out of it even by a pixel is
    // clipped though its text fits.
    view.clipped = !measured_->fits || !window.panel->rect().contains(widget->geometry());
  }
  Detail(view);
  return view;
}

std::unique_ptr<NativeControl> MakeControl(NativeWindow& window, const ControlTemplate& layout,
                                           const QRect& bounds) {
  std::unique_ptr<NativeControl> control = MakeKind(window, layout);
  // SetText and Place call virtual hooks, so they come after construction, when the subclass's
  // overrides apply.
  control->SetText(layout.text);
  control->Place(bounds);
  control->widget->setEnabled(!(layout.style & kDisabled));
  control->widget->setHidden(layout.style & kHidden);
  return control;
}

}  // namespace ui
