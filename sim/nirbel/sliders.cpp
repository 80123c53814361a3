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

ui::ControlView FirstOfKind(const ui::WindowView& window, ui::Kind kind) {
  const auto found = std::ranges::find(window.controls, kind, &ui::ControlView::kind);
  return found != window.controls.end() ? *found : ui::ControlView{};
}

std::optional<Meter> ConnectMeter(const std::string& text) {
  const auto meter = Find(text, R"(lead of the digital (\w+))");
  const auto plus = Find(text, R"(positive\(\+\) lead.*\(pin#(\d+)\))");
  const auto minus = Find(text, R"(negative\(-\) lead.*\(pin#(\d+)\))");
  if (!meter || !plus || !minus) return std::nullopt;
  return Meter{*meter == "Voltmeter" ? Unit::kVolts : Unit::kMilliamps, *plus, *minus};
}

// A message that comes up in the sheet's place is read and closed first.
int MoveSlider(Technician& technician, int steps) {
  if (technician.Look().type != ui::WindowView::Type::kSheet) {
    technician.Click(ui::kOk);
    return 0;
  }
  const ui::ControlView slider = FirstOfKind(technician.Look(), ui::Kind::kTrackbar);
  if (std::abs(steps) > kMostKeyPresses) {
    technician.Do(ui::action::Drag{slider.id, slider.position + steps});
  } else {
    const ui::action::Press arrow{steps < 0 ? ui::Key::kLeft : ui::Key::kRight, slider.id};
    for (int i = 0; i < std::abs(steps); ++i) technician.Do(arrow);
  }
  return technician.Look().Item(slider.id).position - slider.position;
}

bool TrimPage(Technician& technician, const Meter& meter) {
  const ui::ControlView expected = FirstOfKind(technician.Look(), ui::Kind::kVoltmeter);
  if (expected.units != (meter.unit == Unit::kVolts ? "Volts" : "mA")) return false;
  return NullOut(
      [&](int steps) { return MoveSlider(technician, steps); },
      [&] { return technician.Measure(meter.unit, meter.plus, meter.minus) - expected.value; });
}

// Begins and ends on the first page.
bool TrimChosenType(Technician& technician) {
  const auto meter = ConnectMeter(technician.Look().Text());
  if (!meter) return false;
  for (int tab = 1; tab < std::ssize(technician.Look().tabs); ++tab) {
    technician.Do(ui::action::SelectTab{tab});
    if (!TrimPage(technician, *meter)) return false;
  }
  technician.Do(ui::action::SelectTab{0});
  return true;
}

bool TrimEveryType(Technician& technician) {
  std::vector<int> other_types;
  const ui::WindowView first_page = technician.Look();
  for (const ui::ControlView& control : first_page.controls) {
    if (control.kind == ui::Kind::kRadioButton && !control.checked) {
      other_types.push_back(control.id);
    }
  }
  return TrimChosenType(technician) && std::ranges::all_of(other_types, [&](int button) {
           technician.Click(button);
           return TrimChosenType(technician);
         });
}

}  // namespace

void TrimWithSliders(Technician& technician) {
  const auto sheet_on_top = [&] { return technician.Look().type == ui::WindowView::Type::kSheet; };
  const bool trimmed = sheet_on_top() && TrimEveryType(technician);
  // A message in the sheet's place is read and closed.
  if (!sheet_on_top()) return AcceptEverything(technician);
  technician.Click(trimmed ? ui::kOk : ui::kCancel);
}

}  // namespace sim
