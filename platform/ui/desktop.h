#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

// The windows from outside: what a person sees of them, and what a person can do to them.
namespace ui {

struct ControlView {
  Kind kind = Kind::kText;
  int id = kNoId;
  Rect bounds;       // In pixels of the top window, also for a control on a page.
  std::string text;  // Of a drop-down list: the selected item's.
  bool visible = false;
  bool enabled = false;
  bool focused = false;
  bool bold = false;
  bool checked = false;  // Of an LED: lit.
  bool clipped = false;  // Visible, and its text does not fit or it reaches beyond its window.

  std::vector<std::string> items;  // Of a drop-down list.
  int position = 0;                // Of a list, a progress bar or a trackbar.

  // Of the display controls; the minimum and maximum also of progress bars and trackbars.
  float value = 0;
  float minimum = 0;
  float maximum = 0;
  float low_limit = 0;
  float high_limit = 0;
  Color color = 0;  // Of the bar or the lamp.
  std::string units;
};

struct WindowView {
  enum class Type { kDialog, kSheet, kWizard, kMessageBox };
  static constexpr int kMessageText = 0xFFFF;  // The control that holds a message box's text.

  Type type = Type::kDialog;
  int serial = 0;       // Differs for every window that is opened.
  int template_id = 0;  // Of the dialog or of the active page.
  std::string title;
  Icon icon = Icon::kNone;
  bool enabled = true;
  bool close_enabled = true;
  bool wait_cursor = false;
  // A handler of the window, or of one that it stands over, has not yet returned, and lets messages
  // through meanwhile: the program is in the midst of its work rather than waiting for input.
  bool working = false;
  std::vector<std::string> tabs;  // One for each page, of a wizard too.
  int active_tab = -1;
  std::vector<Rect> tab_bounds;  // Of each tab of a sheet, in pixels of the window.
  std::vector<int>
      clipped_tabs;  // Of a sheet: the tabs whose text does not fit, or not all in view.
  std::vector<ControlView> controls;  // The active page's, then the window's own.
  Rect view_bounds;                   // Of a painted child view, if there is one.
  Rect flashing;  // Around the pixels that the view's last painting changed, in its own pixels.

  // An invisible, empty control where there is no such one.
  const ControlView& Item(int id) const;
  // The visible texts of the text controls, each followed by a line break.
  std::string Text() const;
};

enum class Key {
  kEnter,
  kEscape,
  kTab,
  kSpace,
  kLeft,
  kRight,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kUp,
  kDown,
};

// Each action becomes mouse or key events on the top window's real widgets, so a control that is
// hidden or disabled does not respond.
namespace action {
struct Click {
  int id;
};
struct Choose {
  int list_id;
  int index;
};
struct Type {  // Replaces the edit box's text.
  int id;
  std::string text;
};
struct Press {
  Key key;
  int id = kNoId;  // A control to give the focus to first.
  bool shift = false;
  bool control = false;
};
struct Drag {  // Drags a trackbar's thumb and lets it go.
  int id;
  int position;
};
struct SelectTab {
  int index;
};
struct Wheel {  // Turns the wheel over a control, which keeps or leaves the focus as it was.
  int id;
  int notches;  // Away from the user while positive.
  bool shift = false;
};
struct Close {};  // The close box.
struct Quit {};   // The user logs off: posts the quit message.
}  // namespace action

using Action =
    std::variant<action::Click, action::Choose, action::Type, action::Press, action::Drag,
                 action::SelectTab, action::Wheel, action::Close, action::Quit>;

// Stands in for the person at the screen.
class User {
 public:
  virtual ~User() = default;

  // Asked whenever a modal loop or MessageWaiting finds no message while a modal window is open,
  // after pending painting. When there is no action, a modal loop sleeps on the clock until the
  // next timer is due, or for 100 ms where there is none. An action takes no time. There is also a
  // turn after every timer tick, and none while the top window has been ended.
  virtual std::optional<Action> Act(const WindowView& top) = 0;
};

// Looks over the user's shoulder, simulated or not. Both calls are about the top window.
class Watcher {
 public:
  virtual ~Watcher() = default;

  // The window has opened or turned a page (initialisation done), or its texts have changed.
  virtual void Shown(const WindowView& window) = 0;
  // The window as it was last seen, just before its OnDestroy.
  virtual void Closed(const WindowView& window, int result) = 0;
};

// The screen. One must exist while windows are in use, and only one at a time.
class Desktop {
 public:
  enum class Screen { kDisplay, kOffscreen };

  // Without a user, input comes from the display and the loops wait for it in real time. The
  // process's first desktop decides the screen for good. Each starts with an empty queue.
  Desktop(Screen screen, const std::string& application_title, User* user, Watcher* watcher);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Whether a display can be reached.
  static bool HasDisplay();
  // A blank view while no modal window is open.
  static WindowView TopWindow();
  // Writes a PNG of the top window under a strip with its title.
  static bool SaveScreenshot(const std::string& path);

  // A hand on the mouse of an offscreen screen, for input that comes while no loop reads the
  // screen, as a person's does while a handler is busy. A click then waits, as in a display's
  // queue, until a loop next reads the screen. It goes to the window that lay under the pointer
  // when it was made, and in it to whatever lies under the pointer by the time it is read. Two
  // clicks within the double-click interval of the clock in force make a double click.

  // Moves the pointer over the centre of the top window's control, where it stays while the
  // windows change.
  static void PointAt(int id);
  // Presses and lets go of the left button where the pointer is.
  static void ClickLater();
  // Presses and lets go of Escape. It goes to the window that has the keyboard when it is read.
  static void EscapeLater();
};

}  // namespace ui
