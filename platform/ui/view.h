#pragma once

#include <memory>

#include "platform/ui/drawing.h"

namespace ui {

class Window;
struct NativeView;

// A child window that its owner paints.
//
// It keeps what was painted, so OnPaint runs once for each invalidation and never because the
// window was uncovered. Before Create, and after the parent has closed, every call is harmless.
class View {
 public:
  View();
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // `bounds` is the area to paint, in pixels of the parent's client area; a sunken edge is drawn
  // around it. The whole view starts out invalid.
  void Create(Window& parent, const Rect& bounds, int id);
  Rect ClientRect() const;

  // Marks an area to be painted when the message loop is next idle.
  void Invalidate(const Rect& area, bool erase);
  // Paints what is invalid at once.
  void Update();

 protected:
  // Runs before OnPaint when an invalidation asked for it.
  virtual void OnEraseBackground(Painter& /*painter*/) {}
  virtual void OnPaint(Painter& painter) = 0;

 private:
  friend struct NativeView;
  std::unique_ptr<NativeView> native_;
};

}  // namespace ui
