#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "device_interface/converters.h"
#include "device_interface/usb_boards.h"

// A vox or a vo device, as an engine sees it. The two generations offer the same operations in
// unrelated classes; this is the one place that tells them apart.
struct UsbDevice {
  // Not explicit, so that an engine is constructed from a device of either class.
  UsbDevice(voxUSBBoard* device);
  UsbDevice(voUSBBoard* device);

  // The name of a routine in the trace: "vox" or "vo", then `routine`.
  std::string Scope(const char* routine) const {
    return (is_vox ? "vox" : "vo") + std::string(routine);
  }

  dqBoard* board;
  bool is_vox;
  unsigned cal_time_address;

  // The board's analog input. Null, with the three operations empty, unless it is of the
  // generation's own class.
  dqAI* input = nullptr;
  std::function<void()> apply_input_modes;
  std::function<void()> calibration_done;
  std::function<std::uint32_t()> coef_base_address;

 private:
  template <class Input>
  void BindInput();
};
