#pragma once

#include <QImage>
#include <QWidget>

#include "platform/ui/desktop.h"
#include "platform/ui/view.h"

namespace ui {

struct NativeWindow;

// The owner paints into an image, and the widget shows that image.
struct NativeView {
  explicit NativeView(View& owner) : owner_(owner) {}
  ~NativeView() { Release(); }

  void Create(NativeWindow& parent, const QRect& bounds);
  void Release();
  // Null before Create and after Release.
  const NativeWindow* parent() const { return parent_; }
  QRect area() const { return image_.rect(); }

  void Invalidate(const QRect& part, bool erase);
  // Does nothing where nothing is invalid.
  void Paint();
  void Describe(WindowView& view) const;

 private:
  View& owner_;
  NativeWindow* parent_ = nullptr;
  QWidget* widget_ = nullptr;
  QImage image_;
  QRect invalid_;
  bool erase_ = false;
  QRect changed_;
};

}  // namespace ui
