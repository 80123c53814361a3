#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"

namespace ui {

struct NativeWindow;

// One control and its widget, which belongs to the window's panel. Each kind is a subclass.
struct NativeControl {
  NativeControl(NativeWindow& window, const ControlTemplate& layout, QWidget* widget);
  virtual ~NativeControl() = default;

  virtual std::string Text() const { return text; }
  void SetText(const std::string& new_text);
  void SetBold(bool bold);
  void Place(const QRect& bounds);

  // Whether it is shown when its window is.
  bool Visible() const { return !widget->isHidden(); }
  bool Operable() const { return Visible() && widget->isEnabled(); }
  ControlView Describe() const;
  virtual Dispatch* Properties() { return nullptr; }

  NativeWindow& window;
  const Kind kind;
  const int id;
  const unsigned style;
  QWidget* const widget;

 protected:
  // Hands `text` to the widget.
  virtual void ShowText() { widget->update(); }
  virtual QRect Geometry(const QRect& bounds) const { return bounds; }
  virtual bool TextFits() const { return true; }
  // Adds what only this kind has.
  virtual void Detail(ControlView& /*view*/) const {}

  std::string text;

 private:
  // Measuring a text costs more than all the rest of a description.
  struct Measurement {
    std::string text;
    bool fits;
  };
  mutable std::optional<Measurement> measured_;
};

// Makes the control on the window's panel; `bounds` is in pixels.
std::unique_ptr<NativeControl> MakeControl(NativeWindow& window, const ControlTemplate& layout,
                                           const QRect& bounds);

}  // namespace ui
