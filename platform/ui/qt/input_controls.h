/*
 * Declares one NativeControl subclass for each sort of input widget: push button, toggle, edit
 * field, drop-down list and slider. The base drives them: SetText stores the text and calls
 * ShowText, Place asks Geometry for the rectangle, and Describe calls Text, TextFits and Detail.
 * Each class overrides just the hooks where its widget departs from the base.
 */
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QSlider>
#include <cstdint>
#include <vector>

#include "platform/ui/qt/native_control.h"

// The standard controls that take input. They only post notices; no handler runs inside Qt.
namespace ui {

class ButtonControl : public NativeControl {
 public:
  ButtonControl(NativeWindow& window, const ControlTemplate& layout);

 private:
  void ShowText() override;
  bool TextFits() const override;
};

// A radio button or a check box.
class ToggleControl : public NativeControl {
 public:
  ToggleControl(NativeWindow& window, const ControlTemplate& layout);

  // The cast holds as long as the constructor hands the base a QAbstractButton; `widget` is a
  // const pointer, so it can't be swapped later.
  QAbstractButton& button() const { return *static_cast<QAbstractButton*>(widget); }
  void SetChecked(bool checked);

 private:
  void JoinGroup();
  void ShowText() override;
  bool TextFits() const override;
  void Detail(ControlView& view) const override;
};

class EditControl : public NativeControl {
 public:
  EditControl(NativeWindow& window, const ControlTemplate& layout);

  std::string Text() const override;

 private:
  void ShowText() override;
};

class ListControl : public NativeControl {
 public:
  ListControl(NativeWindow& window, const ControlTemplate& layout);

  QComboBox& box() const { return *static_cast<QComboBox*>(widget); }
  void Add(const std::string& item, std::int32_t data);
  void Clear();
  std::string Text() const override;

 private:
  void ShowText() override;
  // Place passes its bounds through here, so the widget may take another rectangle than the
  // template gives.
  QRect Geometry(const QRect& bounds) const override;
  bool TextFits() const override;
  void Detail(ControlView& view) const override;

  std::vector<std::string> items_;
};

class TrackbarControl : public NativeControl {
 public:
  TrackbarControl(NativeWindow& window, const ControlTemplate& layout);

  QSlider& slider() const { return *static_cast<QSlider*>(widget); }
  QPoint ThumbCenter() const;

 private:
  void Detail(ControlView& view) const override;
};

}  // namespace ui
