/*
 * Presses the button that suits the state of the device's window, once that window is ready for
 * one.
 */
#include "sim/technician/device_run.h"

#include <algorithm>

namespace sim {
namespace {

std::optional<int> OfferedButton(const ui::WindowView& window, const std::string& label) {
  const auto button = std::ranges::find_if(window.controls, [&](const ui::ControlView& control) {
    return control.text == label && control.visible && control.enabled;
  });
  if (button == window.controls.end()) return std::nullopt;
  return button->id;
}

}  // namespace

void StartDeviceRun(Technician& technician) {
  const auto is_idle = [](const ui::WindowView& window) {
    return OfferedButton(window, "Calibrate") || window.Item(ui::kNo).visible;
  };
  technician.WaitUntil(is_idle);
  const ui::WindowView window = technician.Look();
  // An open question is answered with No, and this call then returns without starting a run.
  if (window.Item(ui::kNo).visible) return technician.Click(ui::kNo);
  // Text other than newlines is taken as the trace of an earlier run. Without it, Calibrate is the
  // button that WaitUntil waited for, so the lookup finds an id.
  const bool has_run = window.Text().find_first_not_of('\n') != std::string::npos;
  technician.Click(has_run ? ui::kOk : *OfferedButton(window, "Calibrate"));
}

}  // namespace sim
