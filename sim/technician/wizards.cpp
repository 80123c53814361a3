/*
 * Works through a wizard page by page: it runs the tests, nulls the sliders, then presses Finish
 * if that is visible and Next otherwise. A test that brings up a message, or sliders that cannot
 * be set, end the work with Cancel. The bench is wired from the page's own wording, and windows
 * that are not wizards are answered with OK.
 */
#include "sim/technician/wizards.h"

#include <algorithm>
#include <vector>

#include "platform/system/text.h"
#include "sim/technician/instructions.h"
#include "sim/technician/null_out.h"

namespace sim {
namespace {

bool InWizard(const ui::WindowView& window) { return window.type == ui::WindowView::Type::kWizard; }

std::vector<ui::ControlView> ControlsOf(const ui::WindowView& window, ui::Kind kind) {
  std::vector<ui::ControlView> found = window.controls;
  std::erase_if(found, [kind](const ui::ControlView& c) { return c.kind != kind || !c.visible; });
  return found;
}

std::string TextBeside(const ui::WindowView& window, int id) {
  const ui::Rect row = window.Item(id).bounds;
  for (const ui::ControlView& text : ControlsOf(window, ui::Kind::kText)) {
    // Text belongs to the row that holds its middle: for a row from y 40 to 60, text at y 44 with
    // height 10 has its middle at 49 and matches.
    const int middle = text.bounds.y + text.bounds.height / 2;
    if (middle >= row.y && middle < row.bottom()) return text.text;
  }
  return {};
}

// Returns false when a test has brought up a message.
bool RunTests(Technician& technician) {
  // The buttons come from a copy of the page made before the first click, so the loop is not
  // disturbed when the window changes.
  for (const ui::ControlView& button : ControlsOf(technician.Look(), ui::Kind::kButton)) {
    if (button.text != "Test") continue;
    RunTest(technician, button.id);
    if (!InWizard(technician.Look())) {
      AcceptEverything(technician);
      return false;
    }
  }
  return true;
}

// Goes from the coarsest slider to the finest, with the finer ones in their middle.
bool AdjustSliders(Technician& technician) {
  const std::vector<ui::ControlView> sliders = ControlsOf(technician.Look(), ui::Kind::kTrackbar);
  if (sliders.empty()) return true;
  const std::string text = technician.Look().Text();
  const auto plus = Find(text, R"(positive lead to pin (\w+))");
  const auto minus = Find(text, R"(negative lead to pin (\w+))");
  const auto volts = Find(text, R"(for ([-+][\d.]+) volts)");
  // Sliders without readable pins and voltage count as a failure, which leads to Cancel.
  if (!plus || !minus || !volts) return false;

  const auto deviation = [&] {
    return technician.Measure(Unit::kVolts, *plus, *minus) - sys::ParseDecimal(*volts);
  };
  for (std::size_t i = 1; i < sliders.size(); ++i)
    technician.Do(ui::action::Drag{sliders[i].id, 0});
  bool nulled = false;
  for (const ui::ControlView& slider : sliders) {
    const auto position = [&] { return technician.Look().Item(slider.id).position; };
    const auto move = [&](int steps) {
      const int from = position();
      // NullOut needs the steps really taken. From 95 with a maximum of 100, a request for 8 drags
      // to 100 and returns 5.
      const int to = std::clamp<int>(from + steps, slider.minimum, slider.maximum);
      if (to != from) technician.Do(ui::action::Drag{slider.id, to});
      return position() - from;
    };
    // Each result replaces the one before, so the finest slider decides. A coarser one that finds
    // no change of sign goes back to where it was, and the next is still tried.
    nulled = NullOut(move, deviation);
  }
  return nulled;
}

void WorkThroughPages(Technician& technician) {
  while (RunTests(technician) && AdjustSliders(technician)) {
    if (technician.Look().Item(ui::kWizardFinish).visible) {
      return technician.Click(ui::kWizardFinish);
    }
    technician.Click(ui::kWizardNext);
  }
  technician.Click(ui::kCancel);
}

}  // namespace

void RunTest(Technician& technician, int button_id) {
  const ui::WindowView page = technician.Look();
  const auto plus = Find(page.Text(), R"(\+lead to pin (\w+))");
  const auto minus = Find(page.Text(), R"(-lead to pin (\w+))");
  const auto volts = Find(TextBeside(page, button_id), R"(apply ([-+][\d.]+) volts)");
  if (plus && minus && volts) {
    technician.bench().Apply(sys::ParseDecimal(*volts), Unit::kVolts, *plus, *minus);
  }
  // The click comes after Apply so that the source is connected when the test starts. It is made
  // even if the wording gave no complete connection.
  technician.Click(button_id);
}

void FollowWizard(Technician& technician) {
  if (!InWizard(technician.Look())) return AcceptEverything(technician);
  WorkThroughPages(technician);
}

void FollowWizardForEachChannel(Technician& technician) {
  const std::vector<ui::ControlView> lists = ControlsOf(technician.Look(), ui::Kind::kDropList);
  if (lists.empty()) return FollowWizard(technician);
  // The number of channels is the number of entries in the first visible drop list. Each round
  // ends by waiting for an OK and pressing it before the next entry is chosen.
  for (int channel = 0; channel < std::ssize(lists.front().items); ++channel) {
    technician.Do(ui::action::Choose{lists.front().id, channel});
    WorkThroughPages(technician);
    AcceptEverything(technician);
  }
}

}  // namespace sim
