/*
 * Checks how dialogs and message boxes share time between the user, the timers and the handlers,
 * and how they end. Most tests set hooks on dialog_ and a script, then block in DoModal or
 * ShowMessage; the steps are consumed there, nested loops included, in the order in which the
 * loops ask for input. The result, log_ and watched_ then tell which handler ran and when.
 */
#include <stdexcept>

#include "tests/platform/ui_fixture.h"

namespace ui {
namespace {

using namespace action;
using testing::ElementsAre;

constexpr int kStatus = 10;
constexpr int kRun = 11;
constexpr int kEdit = 12;
// A result that no button of kLayout gives, so it shows that the test itself had to end the
// dialog.
constexpr int kStillOpen = 99;

const DialogTemplate kLayout{1,
                             "Dialog",
                             200,
                             60,
                             {{Kind::kText, kStatus, {4, 4, 150, 8}, "ready"},
                              {Kind::kEditBox, kEdit, {4, 20, 50, 12}},
                              {Kind::kButton, kRun, {4, 40, 50, 14}, "Run"},
                              {Kind::kButton, kOk, {60, 40, 50, 14}, "OK"},
                              {Kind::kButton, kCancel, {120, 40, 50, 14}, "Cancel"}}};

class DialogTest : public UiTest {
 protected:
  TestDialog dialog_{kLayout};
};

TEST_F(DialogTest, AnswersOnlyTheInputThatItsStateAllows) {
  const auto as_it_is = [] {};
  const auto hide_buttons = [&] {
    for (const int id : {kOk, kCancel}) dialog_.Item(id).Show(false);
  };
  const auto disable_buttons = [&] {
    for (const int id : {kOk, kCancel}) dialog_.Item(id).Enable(false);
  };
  const auto grey_close_box = [&] { dialog_.EnableClose(false); };
  const auto disable_window = [&] { dialog_.Enable(false); };
  // Enter goes to the focused button or else to OK, and does nothing while OK is hidden or
  // disabled. Escape cancels even when the Cancel button is hidden or the close box is grey, but a
  // disabled window ignores it.
  const struct {
    std::function<void()> prepare;
    Action action;
    int result;
  } cases[] = {
      {as_it_is, Click{kOk}, kOk},
      {as_it_is, Click{kCancel}, kCancel},
      {as_it_is, Press{Key::kEnter}, kOk},
      {as_it_is, Press{Key::kEnter, kCancel}, kCancel},
      {as_it_is, Press{Key::kSpace, kOk}, kOk},
      {hide_buttons, Click{kOk}, kStillOpen},
      {hide_buttons, Press{Key::kEnter}, kStillOpen},
      {hide_buttons, Press{Key::kEscape}, kCancel},
      {hide_buttons, Close{}, kCancel},
      {disable_buttons, Click{kCancel}, kStillOpen},
      {disable_buttons, Press{Key::kEnter}, kStillOpen},
      {grey_close_box, Close{}, kStillOpen},
      {grey_close_box, Press{Key::kEscape}, kCancel},
      {disable_window, Click{kOk}, kStillOpen},
      {disable_window, Press{Key::kEscape}, kStillOpen},
      {disable_window, Close{}, kStillOpen},
  };
  for (const auto& test : cases) {
    dialog_.init = test.prepare;
    script_ = {test.action};
    if (test.result == kStillOpen) {
      // The look ends the dialog and the Wait closes its turn, so DoModal returns 99 if the action
      // before did nothing. Had that action closed the dialog, its own result would have come back
      // instead.
      script_.insert(script_.end(), {[&](auto&) { dialog_.EndDialog(kStillOpen); }, Wait{}});
    }
    EXPECT_EQ(dialog_.DoModal(), test.result) << "case " << &test - cases;
  }
}

TEST_F(DialogTest, CancelledInsideAPumpKeepsItsControlsUntilTheHandlerReturns) {
  dialog_.init = [&] { dialog_.SetTimer(1, 500); };
  dialog_.tick = [&](unsigned) {
    while (MessageWaiting()) PumpMessage();
    sys::Sleep(500);
    while (MessageWaiting()) PumpMessage();  // Neither the timer nor the user gets another turn.
    dialog_.Item(kStatus).SetText("aborted");
    // Comes after the user's cancel, which the first pump took inside this handler, and does not
    // replace its result: DoModal still gives kCancel.
    dialog_.EndDialog(kOk);
  };
  dialog_.destroy = [&] { log_.push_back(dialog_.Item(kStatus).Text()); };
  script_ = {Wait{}, Click{kCancel}};

  EXPECT_EQ(dialog_.DoModal(), kCancel);
  EXPECT_THAT(log_, ElementsAre("aborted"));
  EXPECT_THAT(watched_, ElementsAre("Dialog: ready\n", "Dialog: aborted\n", "Dialog closed 2"));
  EXPECT_FALSE(dialog_.Item(kStatus));
}

// A click made while a handler is busy reaches what lies under the pointer when it is read, and
// reading it gives the user no turn.
TEST_F(DialogTest, AClickWaitsForTheNextReadAndGoesToWhatLiesUnderThePointerThen) {
  dialog_.init = [&] { dialog_.SetTimer(1, 100); };
  dialog_.clicked = [&](int id) { log_.push_back("clicked " + std::to_string(id)); };
  dialog_.tick = [&](unsigned) {
    dialog_.KillTimer(1);
    Desktop::PointAt(kRun);
    Desktop::ClickLater();
    Desktop::ClickLater();
    DispatchInput();
    log_.push_back("read");
    Desktop::PointAt(kOk);
    Desktop::ClickLater();
    dialog_.Item(kOk).Show(false);
    dialog_.Item(kRun).Move(Desktop::TopWindow().Item(kOk).bounds);  // Now under the pointer.
    DispatchInput();
    // Never read, because the dialog ends first; the log has no fourth click.
    Desktop::ClickLater();
    dialog_.EndDialog(kStillOpen);
  };
  script_ = {Wait{}};
  EXPECT_EQ(dialog_.DoModal(), kStillOpen);
  EXPECT_THAT(log_, ElementsAre("clicked 11", "clicked 11", "read", "clicked 11"));
}

TEST_F(DialogTest, TimersKeepTimeAcrossTheWrapAndUnderAMessageBoxAndDieWithTheWindow) {
  dialog_.init = [&] {
    dialog_.SetTimer(1, 350);
    dialog_.SetTimer(2, 800);
  };
  dialog_.tick = [&](unsigned id) {
    log_.push_back(std::to_string(id) + " at " + std::to_string(Milliseconds()));
    if (id != 2) return;
    dialog_.KillTimer(2);
    dialog_.ShowMessage("Wait");
    // Timer 1 ticks on under the box at 1050 and 1400. The sleep then lasts from 1400 to 3400,
    // past several due times, which come as a single tick at 3400; the next is counted from there,
    // at 3750. The tick count wraps at 1000, between the entries for 800 and 1050.
    sys::Sleep(2000);
  };
  script_ = {Wait{}, Wait{}, Wait{}, Wait{}, Wait{}, Click{kOk}, Wait{}, Wait{}, Click{kOk}};

  dialog_.DoModal();
  EXPECT_THAT(log_, ElementsAre("1 at 350", "1 at 700", "2 at 800", "1 at 1050", "1 at 1400",
                                "1 at 3400", "1 at 3750"));
  // A timer that outlived its window would be due by now.
  sys::Sleep(1000);
  EXPECT_FALSE(MessageWaiting());
}

TEST_F(DialogTest, AHandlerThatOutlastsItsTimerDoesNotShutTheUserOut) {
  int ticks = 0;
  dialog_.init = [&] { dialog_.SetTimer(1, 100); };
  dialog_.tick = [&](unsigned) {
    // Longer than the timer's 100, so the next tick is already due when this handler returns. The
    // user's click has to get in before the tenth tick, or the dialog ends with kStillOpen.
    sys::Sleep(150);
    if (++ticks == 10) dialog_.EndDialog(kStillOpen);
  };
  script_ = {Wait{}, Click{kOk}};
  EXPECT_EQ(dialog_.DoModal(), kOk);
}

TEST_F(DialogTest, QuitEndsEveryLoopAndStaysInTheQueue) {
  int answer = 0;
  dialog_.clicked = [&](int) { answer = ShowMessage("Sure?", "", Buttons::kYesNo); };
  script_ = {Click{kRun}, Quit{}};

  // The Yes and No box answers the quit with kNo. The loops it ends do not use the quit up, so the
  // box opened later returns at once without a turn for the user. PumpMessage finally takes it out
  // and reports it with false.
  EXPECT_EQ(dialog_.DoModal(), kCancel);
  EXPECT_EQ(answer, kNo);
  EXPECT_EQ(ShowMessage("Too late"), kOk);
  ASSERT_TRUE(MessageWaiting());
  EXPECT_FALSE(PumpMessage());
  EXPECT_FALSE(MessageWaiting());
}

TEST_F(DialogTest, MessageBoxesAnswerByTheirButtons) {
  // A box with only OK answers kOk to Escape and Close too. One with Yes and No has nothing to
  // cancel, so it ignores both and waits for a button to be chosen.
  const struct {
    Buttons buttons;
    std::deque<Step> script;
    int answer;
  } cases[] = {
      {Buttons::kOk, {Press{Key::kEscape}}, kOk},
      {Buttons::kOk, {Close{}}, kOk},
      {Buttons::kOkCancel, {Press{Key::kEnter}}, kOk},
      {Buttons::kOkCancel, {Close{}}, kCancel},
      {Buttons::kYesNo, {Press{Key::kEscape}, Close{}, Press{Key::kEnter}}, kYes},
      {Buttons::kYesNo, {Press{Key::kTab}, Press{Key::kEnter}}, kNo},
  };
  std::string text = "  Two\n\nparagraphs";
  while (text.size() < 400) text += " and more words";
  for (const auto& test : cases) {
    script_ = test.script;
    // Goes ahead of the actions, since the first of them may close the box. The empty title falls
    // back to the desktop's name, App.
    script_.push_front([&](const WindowView& box) {
      EXPECT_EQ(box.title, "App");
      EXPECT_EQ(box.icon, Icon::kStop);
      EXPECT_EQ(box.Item(WindowView::kMessageText).text, text);
      for (const ControlView& control : box.controls) EXPECT_FALSE(control.clipped);
    });
    EXPECT_EQ(ShowMessage(text, "", test.buttons, Icon::kStop), test.answer) << &test - cases;
  }
}

TEST_F(DialogTest, AToolWindowRunsBesideModalOnesAndIsNeverOnTop) {
  TestDialog tool(kLayout);
  tool.init = [&] { tool.SetTimer(1, 50); };
  tool.tick = [&](unsigned) {
    // Takes effect only once the handler has returned, so the window is still open on the next
    // line.
    tool.EndDialog(kOk);
    EXPECT_TRUE(tool.IsOpen());
  };
  tool.ShowBeside();
  script_ = {Wait{}, [&](auto&) { EXPECT_FALSE(tool.IsOpen()); }, Click{kOk}};

  ShowMessage("Above");
  EXPECT_THAT(watched_, ElementsAre("App: Above\n", "App closed 1"));
}

TEST_F(DialogTest, AnExceptionFromAHandlerLeavesNoWindowBehind) {
  dialog_.clicked = [](int) { throw std::runtime_error("broken"); };
  script_ = {Click{kRun}};
  EXPECT_THROW(dialog_.DoModal(), std::runtime_error);
  EXPECT_FALSE(dialog_.IsOpen());
  EXPECT_FALSE(Desktop::SaveScreenshot("never.png"));
}

TEST(Desktop, LeavesNothingToTheNextOne) {
  // Outlives both desktops. The second pass must find neither the open window nor the quit that
  // the first left behind.
  Dialog tool(kLayout);
  for (int run = 0; run < 2; ++run) {
    const Desktop desktop(Desktop::Screen::kOffscreen, "App", nullptr, nullptr);
    EXPECT_FALSE(MessageWaiting());
    EXPECT_FALSE(tool.IsOpen());
    tool.ShowBeside();
    PostQuit();
  }
}

}  // namespace
}  // namespace ui
