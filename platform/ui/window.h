#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace ui {

class Window;
struct NativeWindow;

enum class Transfer { kToControls, kFromControls };

// Moves values between a window's fields and its controls, in one direction.
class DataExchange {
 public:
  DataExchange(Window& window, Transfer direction) : window_(window), direction_(direction) {}

  void Text(int id, std::string& text) const;
  void Check(int id, bool& checked) const;
  // The position of the checked button in the group that starts with `first_id`, or -1.
  void Radio(int first_id, int& index) const;

 private:
  Window& window_;
  Transfer direction_;
};

// What dialogs, sheets and pages share. The object exists before its window opens and after it has
// closed; at those times it has no controls and no timers, and asking for them is harmless.
//
// Handlers are called only from a message loop, one at a time unless a handler itself pumps
// messages or runs a modal window.
class Window {
 public:
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool IsOpen() const;

  Control Item(int id) const;
  DropList List(int id) const { return DropList(Item(id)); }
  ProgressBar Progress(int id) const { return ProgressBar(Item(id)); }
  Trackbar Slider(int id) const { return Trackbar(Item(id)); }
  // Adds a control that the template lacks.
  Control AddControl(const ControlTemplate& control);
  // Runs DoDataExchange. Texts sent to the controls are on the screen when it returns.
  void UpdateData(Transfer direction);

  void SetTitle(const std::string& title);
  // A disabled window takes no input at all, not even Escape or its close box.
  void Enable(bool enabled);
  // Greys the close box. Escape still reaches OnCancel.
  void EnableClose(bool enabled);
  void Center();
  // The client area, whose corner is (0, 0).
  Rect ClientRect() const;
  void Resize(int width, int height);

  // A timer repeats until it is killed or its window closes, and fires in nested message loops too.
  // Setting it again restarts it. Ticks missed while no loop ran become one.
  void SetTimer(unsigned id, std::uint32_t milliseconds);
  void KillTimer(unsigned id);

  // A message box owned by this window.
  int ShowMessage(const std::string& text, const std::string& caption = {},
                  Buttons buttons = Buttons::kOk, Icon icon = Icon::kNone);

  NativeWindow& native() const { return *native_; }

 protected:
  explicit Window(std::unique_ptr<NativeWindow> native);

  // Called once the controls exist, before the window is seen. The default sends the data to the
  // controls. Returning true gives the focus to the first control that can take it.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& /*exchange*/) {}
  virtual void OnOK() {}
  // Reached by the Cancel button, and by Escape even while that button is hidden.
  virtual void OnCancel() {}
  // The close box. The default is OnCancel.
  virtual void OnClose() { OnCancel(); }
  // The window is about to go. Its controls still exist.
  virtual void OnDestroy() {}
  virtual void OnTimer(unsigned /*id*/) {}
  // Buttons other than OK and Cancel, radio buttons and check boxes.
  virtual void OnClicked(int /*id*/) {}
  virtual void OnSelectionChanged(int /*id*/) {}
  // The trackbar already stands at its new position.
  virtual void OnScroll(int /*id*/, ScrollCode /*code*/) {}
  virtual void OnMouseReleased(int /*trackbar_id*/) {}
  // Of a dialog that takes the step keys: kLeft, kRight, kUp, kDown, kPageUp or kPageDown, with or
  // without Shift. A notch of the wheel comes as kUp when it turns away from the user, else as
  // kDown, and with Ctrl as with Shift.
  virtual void OnStepKey(Key /*key*/, bool /*shift*/) {}

 private:
  friend struct NativeWindow;
  std::unique_ptr<NativeWindow> native_;
};

// A dialog built from a template, which must outlive it.
class Dialog : public Window {
 public:
  explicit Dialog(const DialogTemplate& layout, Window* parent = nullptr);

  // Runs the dialog until it is ended, and returns the result. A quit message ends it with kCancel.
  // A dialog that is open beside the others becomes modal where it stands.
  int DoModal();
  // Takes effect when the running handler has returned; until then the controls stay. The first
  // result counts, and the dialog gets no more input or ticks.
  void EndDialog(int result);

  // Opens the dialog as a tool window beside the modal ones, which never disable it, and returns at
  // once. It is not the top window while it stays beside them, until it is ended, run by DoModal or
  // the object goes.
  void ShowBeside();
  // From now on the arrow keys and Page Up and Page Down, alone or with Shift, and the wheel
  // anywhere over the dialog reach OnStepKey, whatever has the focus, and no control. Only an edit
  // box that has the focus keeps the keys, for its cursor, and a list that has dropped down keeps
  // them and the wheel.
  void TakeStepKeys();

 protected:
  // Takes the data from the controls and ends the dialog with kOk.
  void OnOK() override;
  // Ends the dialog with kCancel.
  void OnCancel() override;
};

// Shows the hourglass for the length of a scope.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace ui
