/*
 * Pairs a simulated board with the procedure found for the same model and section, and gives tests
 * short ways to run it whole, drive it with a script or open one page. The sheet helpers act
 * through the technician on the topmost window, so they belong inside a script while the procedure
 * is running.
 */
#pragma once

#include <algorithm>
#include <string>

#include "device_interface/device_library.h"
#include "sim/trim_pot/models.h"
#include "sim/trim_pot/trim_pot_board.h"
#include "tests/support/runs.h"

namespace test {

// A board with the procedure that trims it.
struct TrimJob {
  TrimJob(const char* model, sim::Section section, sim::Schematic schematic,
          const sim::Variant& variant = {}, std::uint32_t seed = 2)
      : procedure(ProcedureOf(model, section)), board(schematic(variant), seed) {}

  host::Report Calibrate() { return host::Calibrate(procedure, board); }
  host::Transcript Drive(const sim::Routine& script = {}) {
    return test::Drive(board, procedure.call, script);
  }
  // Yields 0 if GetConfig leaves the value untouched, so a 0 alone does not prove that the item
  // exists.
  int Item(int info_type, int device, int item) {
    int value = 0;
    board.GetConfig(info_type, device, item, &value);
    return value;
  }

  const host::Procedure& procedure;
  sim::TrimPotBoard board;
};

inline bool IsSheet(const ui::WindowView& window) {
  return window.type == ui::WindowView::Type::kSheet;
}

inline bool ShowedSheet(const host::Transcript& transcript) {
  return transcript.Result(ui::WindowView::Type::kSheet).has_value();
}

// Answers every question and message with OK until the sheet is on top.
inline void ReachSheet(sim::Technician& user) {
  while (!IsSheet(user.Look())) user.Click(ui::kOk);
}

// A missing title ends only this function, and the caller's script goes on with the tab that was
// already active.
inline void OpenTab(sim::Technician& user, const std::string& title) {
  ReachSheet(user);
  const auto tabs = user.Look().tabs;
  const auto tab = std::ranges::find(tabs, title);
  ASSERT_NE(tab, tabs.end()) << title;
  user.Do(ui::action::SelectTab{static_cast<int>(tab - tabs.begin())});
}

}  // namespace test
