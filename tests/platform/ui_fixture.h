/*
 * Provides the fixture and the dialog that the UI tests are built on. UiTest installs a virtual
 * clock and an off-screen desktop and is itself the desktop's user and watcher: Act answers a
 * request for input with the next steps from script_, while Shown and Closed write to watched_.
 * TestDialog forwards handlers to functions that a test may replace, and records control notices
 * as text. Set hooks and script before a modal window opens, because that call blocks until it
 * closes.
 */
#pragma once

#include <gmock/gmock.h>

#include <concepts>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/clock.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

namespace ui {

using Log = std::vector<std::string>;

// A user who follows a script, one step a turn, on a clock whose tick count wraps after a second.
class UiTest : public testing::Test, private User, private Watcher {
 protected:
  struct Wait {};  // Until the next timer.
  using Look = std::function<void(const WindowView&)>;
  struct Step {
    // Implicit, so that a script can list actions, lambdas and Wait side by side in braces. A Wait
    // leaves both members empty.
    Step(Wait) {}
    Step(std::convertible_to<Action> auto action) : action(std::move(action)) {}
    Step(std::convertible_to<Look> auto look) : look(std::move(look)) {}

    std::optional<Action> action;
    Look look;  // Takes no turn of its own.
  };

  UiTest() { EnableControlContainer(); }
  ~UiTest() override { EXPECT_TRUE(script_.empty()) << "A window closed early."; }

  int Milliseconds() { return static_cast<int>(clock_.Elapsed() / std::chrono::milliseconds(1)); }

  std::deque<Step> script_;
  Log log_;
  Log watched_;

 private:
  std::optional<Action> Act(const WindowView& top) override {
    while (!script_.empty()) {
      // Copied and taken out before it runs, so that a look may change script_ itself.
      const Step step = script_.front();
      script_.pop_front();
      // An action or a Wait ends the turn; the looks before it all get the same top.
      if (!step.look) return step.action;
      step.look(top);
    }
    ADD_FAILURE() << "\"" << top.title << "\" is still open.";
    return action::Quit{};
  }

  void Shown(const WindowView& window) override {
    watched_.push_back(window.title + ": " + window.Text());
  }
  void Closed(const WindowView& window, int result) override {
    watched_.push_back(window.title + " closed " + std::to_string(result));
  }

  // Unsigned arithmetic puts the start 1000 ticks below the wrap. These members are built in this
  // order, so the desktop starts on the virtual clock and is gone before it.
  sys::VirtualClock clock_{0u - 1000};
  sys::Installed<sys::Clock> installed_{clock_};
  Desktop desktop_{Desktop::Screen::kOffscreen, "App", this, this};
};

// A dialog whose handlers a test supplies.
class TestDialog : public Dialog {
 public:
  using Dialog::Dialog;

  std::function<void()> init = [] {};
  std::function<void()> destroy = [] {};
  std::function<void(DataExchange&)> exchange = [](DataExchange&) {};
  std::function<void(unsigned)> tick = [](unsigned) {};
  std::function<void(int)> clicked = [](int) {};
  Log notices;

 private:
  bool OnInitDialog() override {
    // Runs first, so the base class finds the controls as the test prepared them.
    init();
    return Dialog::OnInitDialog();
  }
  void OnDestroy() override { destroy(); }
  void DoDataExchange(DataExchange& data) override { exchange(data); }
  void OnTimer(unsigned id) override { tick(id); }
  void OnClicked(int id) override { clicked(id); }
  void OnSelectionChanged(int id) override {
    notices.push_back("select " + std::to_string(List(id).Selection()));
  }
  void OnScroll(int id, ScrollCode code) override {
    // Indexed by the value of ScrollCode, so the order must match the enum's.
    static const std::string kNames[] = {"line up", "line down", "page up", "page down", "thumb",
                                         "track",   "top",       "bottom",  "end"};
    notices.push_back(kNames[static_cast<int>(code)] + " " + std::to_string(Slider(id).Position()));
  }
  void OnMouseReleased(int /*id*/) override { notices.push_back("released"); }
  void OnStepKey(Key key, bool shift) override {
    static const std::map<Key, std::string> kNames = {
        {Key::kLeft, "left"}, {Key::kRight, "right"},    {Key::kUp, "up"},
        {Key::kDown, "down"}, {Key::kPageUp, "page up"}, {Key::kPageDown, "page down"}};
    notices.push_back("step " + kNames.at(key) + (shift ? " shift" : ""));
  }
};

}  // namespace ui
