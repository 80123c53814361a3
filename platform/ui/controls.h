#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/ui/drawing.h"

namespace ui {

struct NativeControl;

// The properties of a hosted display control or of one of its parts, by dispatch identifier.
//
//   every control  -501 back colour
//   bar meter      1 scale, 4 bar (takes an index)
//     its scale    1 minimum, 2 maximum, 4 low limit, 5 high limit, 6 to 8 colours
//     its bar      2 colour, 5 value
//   voltmeter      2 value, 3 units, 4 low limit, 5 high limit
//   LED            2 colour, 6 lit
//
// An unknown identifier or a value of the wrong type is a programming error, and throws.
class Dispatch {
 public:
  using Value = std::variant<bool, Color, float, std::string, Dispatch*>;

  virtual ~Dispatch() = default;
  virtual Value Get(int id, std::int16_t index = 0) = 0;
  virtual void Put(int id, const Value& value) = 0;
};

// A handle on a control, valid while its window is open. A handle on no control ignores what it is
// told and answers zero or empty. Changes made through a handle send no notice to the window.
class Control {
 public:
  explicit Control(NativeControl* native = nullptr) : native_(native) {}
  explicit operator bool() const { return native_ != nullptr; }

  std::string Text() const;
  void SetText(const std::string& text) const;
  void SetFont(const Font& font) const;
  void Show(bool visible) const;
  void Enable(bool enabled) const;
  void Focus() const;
  // In pixels of the window's client area.
  Rect Bounds() const;
  void Move(const Rect& bounds) const;
  // In pixels: how tall its text stands, wrapped between words at its width in its font.
  int TextHeight() const;

  // Of radio buttons and check boxes. Checking a radio button clears the others of its group.
  bool Checked() const;
  void SetChecked(bool checked) const;

  // Null unless this is a hosted display control.
  Dispatch* Properties() const;

 protected:
  NativeControl* native_;
};

// An unsorted drop-down list whose items carry a number.
class DropList : public Control {
 public:
  explicit DropList(Control control) : Control(control) {}

  void Add(const std::string& text, std::int32_t data = 0) const;
  void Clear() const;
  int Count() const;
  std::int32_t ItemData(int index) const;
  // -1 while nothing is selected, as it is until Select is called.
  int Selection() const;
  void Select(int index) const;
};

// Starts with the range 0 to 100 and a step of 10. It stops at its end.
class ProgressBar : public Control {
 public:
  explicit ProgressBar(Control control) : Control(control) {}

  void SetRange(int minimum, int maximum) const;
  void SetStep(int step) const;
  void SetPosition(int position) const;
  int Position() const;
  void StepIt() const;
};

// A horizontal slider. Positions are clamped to its range. An arrow key moves it by a line, and by
// a page with Shift; so does a notch of the wheel, by a page with Shift or Ctrl.
class Trackbar : public Control {
 public:
  explicit Trackbar(Control control) : Control(control) {}

  void SetRange(int minimum, int maximum) const;
  void SetLineSize(int size) const;
  void SetPageSize(int size) const;
  void SetTickFrequency(int frequency) const;
  void SetPosition(int position) const;
  int Position() const;
};

// What a user did to a trackbar. "Up" and "top" are towards its minimum. Each movement by key or
// mouse is followed by kEndTrack.
enum class ScrollCode {
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
  kThumbPosition,  // The thumb was let go.
  kThumbTrack,     // The thumb is being dragged.
  kTop,
  kBottom,
  kEndTrack,
};

}  // namespace ui
