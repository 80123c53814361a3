/*
 * Plays a technician who trims the board through its property sheet, with a meter on the pins that
 * the sheet names. The routine hands the sheet to SliderRound, which takes one output type after
 * another, reads the meter's connection from the first page and then visits the slider pages.
 * There TrimPage lets NullOut alternate between MoveSlider and the meter. A failure travels back
 * up as false and ends in Cancel.
 */
#include "sim/nirbel/sliders.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sim/technician/instructions.h"
#include "sim/technician/null_out.h"

namespace sim {
namespace {

constexpr int kMostKeyPresses = 4;  // Further than this, the thumb is dragged.

struct Meter {
  Unit unit;
  Pin plus;
  Pin minus;
};

// Without a control of that kind the result is a default one, not an error.
ui::ControlView FirstOfKind(const ui::WindowView& window, ui::Kind kind) {
  const auto found = std::ranges::find(window.controls, kind, &ui::ControlView::kind);
  return found != window.controls.end() ? *found : ui::ControlView{};
}

std::optional<Meter> ConnectMeter(const std::string& text) {
  const auto meter = Find(text, R"(lead of the digital (\w+))");
  const auto plus = Find(text, R"(positive\(\+\) lead.*\(pin#(\d+)\))");
  const auto minus = Find(text, R"(negative\(-\) lead.*\(pin#(\d+)\))");
  // All three parts must be found, or the type fails before a slider moves. Any meter other than
  // "Voltmeter" is taken to read milliamps.
  if (!meter || !plus || !minus) return std::nullopt;
  return Meter{*meter == "Voltmeter" ? Unit::kVolts : Unit::kMilliamps, *plus, *minus};
}

// A message that comes up in the sheet's place is read and closed first.
int MoveSlider(Technician& technician, int steps) {
  if (technician.Look().type != ui::WindowView::Type::kSheet) {
    technician.Click(ui::kOk);
    // Nothing was moved, and the caller must learn that.
    return 0;
  }
  const ui::ControlView slider = FirstOfKind(technician.Look(), ui::Kind::kTrackbar);
  if (std::abs(steps) > kMostKeyPresses) {
    technician.Do(ui::action::Drag{slider.id, slider.position + steps});
  } else {
    const ui::action::Press arrow{steps < 0 ? ui::Key::kLeft : ui::Key::kRight, slider.id};
    for (int i = 0; i < std::abs(steps); ++i) technician.Do(arrow);
  }
  // The distance is read back from the sheet, not assumed from `steps`, so a slider that stops
  // short reports the shorter way.
  return technician.Look().Item(slider.id).position - slider.position;
}

bool TrimPage(Technician& technician, const Meter& meter) {
  // Read once, before the slider moves, as the fixed target. A reading of 9.998 against 10 gives
  // an error of -0.002.
  const ui::ControlView expected = FirstOfKind(technician.Look(), ui::Kind::kVoltmeter);
  if (expected.units != (meter.unit == Unit::kVolts ? "Volts" : "mA")) return false;
  return NullOut(
      [&](int steps) { return MoveSlider(technician, steps); },
      [&] { return technician.Measure(meter.unit, meter.plus, meter.minus) - expected.value; });
}

// Works through the slider pages of each type in turn, and counts them from 0. The untouched one
// is looked at, and its slider left where it is.
class SliderRound {
 public:
  SliderRound(Technician& technician, int untouched_page)
      : technician_(technician), untouched_page_(untouched_page) {}

  bool TrimEveryType() {
    // Collected before any click, because clicking a button changes which one is checked. The type
    // already chosen goes first, and the first failure skips the rest.
    std::vector<int> other_types;
    const ui::WindowView first_page = technician_.Look();
    for (const ui::ControlView& control : first_page.controls) {
      if (control.kind == ui::Kind::kRadioButton && !control.checked) {
        other_types.push_back(control.id);
      }
    }
    return TrimChosenType() && std::ranges::all_of(other_types, [&](int button) {
             technician_.Click(button);
             return TrimChosenType();
           });
  }

 private:
  // Begins and ends on the first page.
  bool TrimChosenType() {
    const auto meter = ConnectMeter(technician_.Look().Text());
    if (!meter) return false;
    for (int tab = 1; tab < std::ssize(technician_.Look().tabs); ++tab) {
      technician_.Do(ui::action::SelectTab{tab});
      // The count goes up before the page is judged, so the untouched page is counted too. It runs
      // on across types: with two slider pages each, page 2 is the first one of the second type.
      if (pages_++ != untouched_page_ && !TrimPage(technician_, *meter)) return false;
    }
    technician_.Do(ui::action::SelectTab{0});
    return true;
  }

  Technician& technician_;
  int untouched_page_;
  int pages_ = 0;
};

}  // namespace

// No page has the number -1, so none is left out.
void TrimWithSliders(Technician& technician) { TrimWithSlidersLeaving(-1)(technician); }

Routine TrimWithSlidersLeaving(int untouched_page) {
  return [untouched_page](Technician& technician) {
    const auto sheet_on_top = [&] {
      return technician.Look().type == ui::WindowView::Type::kSheet;
    };
    SliderRound round(technician, untouched_page);
    // The sheet is looked for again afterwards, since a message may have replaced it during the
    // round; its buttons can be clicked only while it is on top.
    const bool trimmed = sheet_on_top() && round.TrimEveryType();
    // A message in the sheet's place is read and closed.
    if (!sheet_on_top()) return AcceptEverything(technician);
    technician.Click(trimmed ? ui::kOk : ui::kCancel);
  };
}

}  // namespace sim
