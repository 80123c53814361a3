/*
 * Drives single controls in a small dialog through a scripted user and checks what the dialog's
 * handlers are told and what is on the screen. A test first sets the hooks of dialog_ and script_,
 * then calls Run, which fills in the template, appends an OK button with its click and blocks
 * until the dialog closes. Meanwhile init sets the controls up, the script's actions produce
 * notices or log entries, and its looks inspect a WindowView.
 */
#include <stdexcept>

#include "platform/ui/view.h"
#include "tests/platform/ui_fixture.h"

namespace ui {
namespace {

using namespace action;
using testing::ElementsAre;

constexpr int kId = 10;
constexpr Font kBold{"MS Sans Serif", 10, 700};

class ControlsTest : public UiTest {
 protected:
  // Runs the script on a dialog with these controls, and presses OK.
  void Run(std::vector<ControlTemplate> controls) {
    layout_.controls = std::move(controls);
    layout_.controls.push_back({Kind::kButton, kOk, {0, 100, 50, 14}, "OK"});
    script_.push_back(Click{kOk});
    EXPECT_EQ(dialog_.DoModal(), kOk);
  }

  // Declared ahead of dialog_, which is built on it while it still has no controls; Run fills them
  // in before DoModal opens the window.
  DialogTemplate layout_{1, "Controls", 213, 118};
  TestDialog dialog_{layout_};
};

TEST_F(ControlsTest, DataTravelsBothWays) {
  std::string text = "1.0";
  bool checked = true;
  int first_group = 1;
  int second_group = -1;
  // A radio group is named by its first button and travels as an index from 0, with -1 for none.
  // So first_group 1 checks button 21 and clicking 20 brings back 0, while clicking 31 turns
  // second_group from -1 to 1.
  dialog_.exchange = [&](DataExchange& data) {
    data.Radio(20, first_group);
    data.Text(kId, text);
    data.Radio(30, second_group);
    data.Check(40, checked);
  };
  dialog_.clicked = [&](int id) { log_.push_back(std::to_string(id)); };
  script_ = {[](const WindowView& top) {
               EXPECT_EQ(top.Item(kId).text, "1.0");
               EXPECT_TRUE(top.Item(21).checked && top.Item(40).checked);
               EXPECT_FALSE(top.Item(20).checked || top.Item(30).checked || top.Item(31).checked);
             },
             Type{kId, "-2.5 V"}, Click{20}, Click{31}, Click{40}};

  Run({{Kind::kRadioButton, 20, {0, 0, 50, 10}, "A"},
       {Kind::kRadioButton, 21, {0, 12, 50, 10}, "B"},
       {Kind::kEditBox, kId, {0, 24, 50, 12}},
       {Kind::kRadioButton, 30, {0, 40, 50, 10}, "C"},
       {Kind::kRadioButton, 31, {0, 52, 50, 10}, "D"},
       {Kind::kCheckBox, 40, {0, 64, 50, 10}, "E"}});
  EXPECT_EQ(text, "-2.5 V");
  EXPECT_EQ(first_group, 0);
  EXPECT_EQ(second_group, 1);
  EXPECT_FALSE(checked);
  EXPECT_THAT(log_, ElementsAre("20", "31", "40"));
}

TEST_F(ControlsTest, AListSelectsNothingByItselfAndReportsOnlyTheUsersChoices) {
  dialog_.init = [&] {
    const DropList list = dialog_.List(kId);
    for (int i = 0; i < 64; ++i) list.Add("Chan " + std::to_string(i), -i);
    EXPECT_EQ(list.Selection(), -1);
    EXPECT_EQ(list.ItemData(63), -63);
    list.Select(5);
  };
  // The items are 0 to 63, so choosing 64 changes nothing and gives no notice. Neither does
  // Select(5) in init, since only a choice by the user is reported.
  script_ = {Choose{kId, 63}, Choose{kId, 0}, Choose{kId, 64}, Choose{kId, 30},
             [](const WindowView& top) { EXPECT_EQ(top.Item(kId).text, "Chan 30"); }};
  Run({{Kind::kDropList, kId, {0, 0, 80, 200}}});
  EXPECT_THAT(dialog_.notices, ElementsAre("select 63", "select 0", "select 30"));
}

TEST_F(ControlsTest, ATrackbarTellsStepsFromDragging) {
  dialog_.init = [&] {
    const Trackbar slider = dialog_.Slider(kId);
    slider.SetRange(-110, 110);
    slider.SetLineSize(2);
    slider.SetPageSize(10);
    // Beyond the range, so it is held at 110: the first step by 2 then gives 108.
    slider.SetPosition(500);
  };
  script_ = {Press{Key::kLeft, kId},
             Press{Key::kPageUp},
             Press{Key::kRight},
             Press{Key::kHome},
             Press{Key::kPageDown},
             Press{Key::kEnd, kId},
             Drag{kId, -37},
             Press{Key::kRight, kId, /*shift=*/true},
             Press{Key::kLeft, kId, /*shift=*/true}};
  Run({{Kind::kTrackbar, kId, {0, 0, 40, 16}}});
  // Each key gives its own code and then an end code with the same position. From 108 a page of 10
  // gives 98, and a step right 100. The drag leaves -37, from where the shifted arrows go by
  // pages: to -27 and back.
  EXPECT_EQ(dialog_.notices,
            (Log{"line up 108", "end 108",       "page up 98", "end 98",         "line down 100",
                 "end 100",     "top -110",      "end -110",   "page down -100", "end -100",
                 "bottom 110",  "end 110",       "track -37",  "thumb -37",      "end -37",
                 "released",    "page down -27", "end -27",    "page up -37",    "end -37"}));
}

// Whatever a person used last, the keys that step go to the dialog; only a field keeps its own.
TEST_F(ControlsTest, ADialogThatTakesTheStepKeysGetsThemFromEveryControlButAField) {
  constexpr int kList = 11;
  constexpr int kField = 12;
  constexpr int kButton = 13;
  dialog_.init = [&] {
    dialog_.TakeStepKeys();
    for (const char* item : {"a", "b", "c"}) dialog_.List(kList).Add(item);
    dialog_.List(kList).Select(1);
    dialog_.Slider(kId).SetPosition(50);
  };
  const Look unmoved = [](const WindowView& top) {
    EXPECT_EQ(top.Item(kId).position, 50);
    EXPECT_EQ(top.Item(kList).position, 1);
  };
  // A press without an id goes to whatever has the focus, so the field gets both Left and Right
  // and neither gives a notice. The wheel differs: even over the field its two notches become two
  // step up notices.
  script_ = {Press{Key::kRight, kButton},
             Press{Key::kPageUp, kList, /*shift=*/true},
             Press{Key::kDown, kList},
             Press{Key::kUp, kId},
             Press{Key::kPageDown, kId},
             Press{Key::kLeft, kField},
             Press{Key::kRight},
             Wheel{kField, 2},
             Wheel{kList, -1, /*shift=*/true},
             Wheel{kId, 1},
             unmoved,
             Press{Key::kLeft, kId, /*shift=*/false, /*control=*/true},
             Press{Key::kHome, kId}};
  Run({{Kind::kTrackbar, kId, {0, 0, 60, 16}},
       {Kind::kDropList, kList, {0, 20, 60, 40}},
       {Kind::kEditBox, kField, {0, 40, 60, 12}},
       {Kind::kButton, kButton, {0, 60, 50, 14}, "Other"}});
  // Control+Left and Home still reach the trackbar: 50 goes to 49 by a step of 1, then to its
  // minimum 0.
  EXPECT_EQ(dialog_.notices, (Log{"step right", "step page up shift", "step down", "step up",
                                  "step page down", "step up", "step up", "step down shift",
                                  "step up", "line up 49", "end 49", "top 0", "end 0"}));
}

TEST_F(ControlsTest, AProgressBarStopsAtItsEnd) {
  dialog_.init = [&] {
    const ProgressBar bar = dialog_.Progress(kId);
    bar.SetRange(0, 25);
    // The step is 10 unless set, and the third one would reach 30, so the bar stays at 25 rather
    // than starting over.
    for (const int position : {10, 20, 25, 25}) {
      bar.StepIt();
      EXPECT_EQ(bar.Position(), position);
    }
  };
  Run({{Kind::kProgressBar, kId, {0, 0, 80, 10}}});
}

TEST_F(ControlsTest, ReportsWhatIsClipped) {
  const std::string line = "2. Connect Gnd to pin 19. (short 19 to 37)";
  // With about 8 units a row, two rows need 16 and do not fit in 12, and six need 48 where 43
  // holds five. A trailing newline adds no row, a word that cannot be broken is clipped however
  // tall its box, and 200 plus 20 ends outside the dialog's width of 213.
  const struct {
    Kind kind;
    Rect bounds;
    std::string text;
    bool clipped;
  } cases[] = {
      {Kind::kText, {12, 8, 174, 8}, line + "\n", false},
      {Kind::kText, {12, 8, 100, 12}, line, true},
      {Kind::kText, {12, 8, 100, 16}, line, false},
      {Kind::kText, {12, 8, 20, 80}, "Unbreakable", true},
      {Kind::kText, {12, 8, 100, 43}, "1\n2\n3\n4\n5", false},
      {Kind::kText, {12, 8, 100, 43}, "1\n2\n3\n4\n5\n6", true},
      {Kind::kText, {200, 8, 20, 8}, "1", true},
      {Kind::kButton, {12, 8, 50, 14}, "Calibrate", false},
      {Kind::kButton, {12, 8, 50, 14}, "Cancel Calibration", true},
      {Kind::kRadioButton, {12, 8, 42, 8}, "Channel 0", false},
      {Kind::kRadioButton, {12, 8, 32, 8}, "Channel 0", true},
      {Kind::kCheckBox, {12, 8, 32, 8}, "Channel 0", true},
      {Kind::kGroupBox, {12, 8, 32, 40}, "Channel 0", true},
      {Kind::kDropList, {12, 8, 50, 200}, "Channel 0", false},
      {Kind::kDropList, {12, 8, 32, 200}, "Channel 0", true},
      {Kind::kVoltmeter, {12, 8, 77, 40}, "Current Reading", false},
      {Kind::kVoltmeter, {12, 8, 77, 40}, line, true},
      {Kind::kBarMeter, {12, 8, 120, 35}, line, true},
  };
  for (const auto& test : cases) {
    dialog_.init = [&] { dialog_.List(kId).Add(test.text); };
    // The text comes late, so that a measurement that is kept too long would show.
    script_ = {[&](auto&) {
                 // Looks in one turn share one WindowView, so the Wait below ends the turn and
                 // lets the next look see a view taken after the change.
                 dialog_.Item(kId).SetText(test.text);
                 dialog_.Item(kId).SetFont(kBold);
               },
               Wait{},
               [&](const WindowView& top) {
                 EXPECT_EQ(top.Item(kId).clipped, test.clipped) << "case " << &test - cases;
               }};
    Run({{test.kind, kId, test.bounds}});
  }
}

TEST_F(ControlsTest, AMeterShowsItsPropertiesAndRefusesWrongOnes) {
  dialog_.init = [&] {
    Dispatch& meter = *dialog_.Item(kId).Properties();
    Dispatch& scale = *std::get<Dispatch*>(meter.Get(1));
    Dispatch& bar = *std::get<Dispatch*>(meter.Get(4, 0));
    // Property numbers belong to the object asked: 2 is the maximum on the scale but the color on
    // the bar, where 5 is the value.
    scale.Put(2, 2048.0f);
    bar.Put(5, 75.5f);
    bar.Put(2, Rgb(255, 0, 0));
    EXPECT_EQ(std::get<float>(scale.Get(4)), -2.0f);
    // Refused are a second bar at index 1, a number that the bar does not have, and a bool where
    // the value takes a float.
    EXPECT_THROW(meter.Get(4, 1), std::logic_error);
    EXPECT_THROW(bar.Get(3), std::logic_error);
    EXPECT_THROW(bar.Put(5, true), std::logic_error);
  };
  script_ = {[](const WindowView& top) {
    const ControlView& meter = top.Item(kId);
    EXPECT_EQ(meter.value, 75.5f);
    EXPECT_EQ(meter.color, Rgb(255, 0, 0));
    EXPECT_EQ(meter.minimum, -50.0f);
    EXPECT_EQ(meter.maximum, 2048.0f);
  }};
  Run({{.kind = Kind::kBarMeter, .id = kId, .bounds = {0, 0, 180, 35}, .low_limit = -2}});
}

// Shows and hides two pictures of 3 by 2 pixels, whose first column is transparent.
class BlinkingView : public View {
 public:
  int paintings = 0;

 private:
  void OnPaint(Painter& painter) override {
    painter.Fill(ClientRect(), kButtonFace);
    // The bitmap is 4 wide and a picture 3, so the strip holds just picture 0. Index 1, used when
    // paintings is odd, draws nothing, which is how the pictures are hidden.
    for (const int x : {10, 38}) painter.Draw(strip_, paintings % 2, x, 5);
    ++paintings;
  }

  Bitmap bitmap_{4, 2, {kTransparent, 1, 1, 1, kTransparent, 1, 1, 1}};
  ImageList strip_{bitmap_, 3};
};

TEST_F(ControlsTest, AViewFlashesOnlyWhereItIsInvalidAndChanges) {
  BlinkingView view;
  dialog_.init = [&] { view.Create(dialog_, {20, 30, 40, 20}, 4096); };
  const auto invalidate = [&](Rect area) {
    return [&view, area](const WindowView&) { view.Invalidate(area, /*erase=*/false); };
  };
  const auto expect = [&](int paintings, Rect flashing) {
    return [&view, paintings, flashing](const WindowView& top) {
      EXPECT_EQ(view.paintings, paintings);
      EXPECT_EQ(top.flashing, flashing);
      EXPECT_EQ(top.view_bounds, (Rect{20, 30, 40, 20}));
    };
  };
  // The flashing area covers the pixels that a painting changed. The opaque columns start at 11
  // and 39 and the view ends at 40, so the first painting gives x 11 and width 29. The second
  // hides the left picture alone, and the third draws the right one where it already stands, so
  // nothing changes.
  script_ = {expect(1, {11, 5, 29, 2}),
             invalidate({8, 0, 10, 10}),
             Wait{},
             expect(2, {11, 5, 2, 2}),
             Wait{},
             expect(2, {11, 5, 2, 2}),
             invalidate({30, 0, 99, 99}),
             Wait{},
             expect(3, {})};
  Run({});

  // The view's window is gone with its dialog, so neither call may paint.
  view.Invalidate({0, 0, 40, 20}, /*erase=*/true);
  view.Update();
  EXPECT_EQ(view.paintings, 3);
}

}  // namespace
}  // namespace ui
