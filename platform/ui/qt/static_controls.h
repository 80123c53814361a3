#pragma once

#include "platform/ui/qt/native_control.h"

// The standard controls that take no input.
namespace ui {

class TextControl : public NativeControl {
 public:
  TextControl(NativeWindow& window, const ControlTemplate& layout);

 private:
  void ShowText() override;
  bool TextFits() const override;
};

// Grows beyond its bounds where the picture is larger.
class PictureControl : public NativeControl {
 public:
  PictureControl(NativeWindow& window, const ControlTemplate& layout);

 private:
  QRect Geometry(const QRect& bounds) const override;
  QRect PictureIn(const QRect& area) const;
  void Paint(QPainter& painter, const QRect& area) const;

  const Bitmap* picture_;
};

class LineControl : public NativeControl {
 public:
  LineControl(NativeWindow& window, const ControlTemplate& layout);

 private:
  QRect Geometry(const QRect& bounds) const override;
};

// Its title stands in the top edge: templates leave no room for one above it.
class GroupBoxControl : public NativeControl {
 public:
  GroupBoxControl(NativeWindow& window, const ControlTemplate& layout);

 private:
  bool TextFits() const override;
  void Paint(QPainter& painter, const QRect& area) const;
};

class ProgressControl : public NativeControl {
 public:
  ProgressControl(NativeWindow& window, const ControlTemplate& layout);

  void SetRange(int minimum, int maximum);
  void SetPosition(std::int64_t position);
  int position() const { return position_; }

  int step = 10;

 private:
  void Detail(ControlView& view) const override;

  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
};

}  // namespace ui
