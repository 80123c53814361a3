/*
 * Wraps a board of either generation, casting its analog input once so that engines can call its
 * operations without knowing the class.
 */
#include "usb_net_auto/vox/usb_device.h"

template <class Input>
void UsbDevice::BindInput() {
  auto* own = dynamic_cast<Input*>(board->AI());
  if (own == nullptr) return;
  input = own;
  // These lambdas hold a bare pointer, so the input must outlive this object and its copies.
  apply_input_modes = [own] { own->ApplyInputModes(0, 0); };
  calibration_done = [own] { own->CalibrationDone(); };
  coef_base_address = [own] { return own->CoefBaseAddr; };
}

UsbDevice::UsbDevice(voxUSBBoard* device)
    : board(device), is_vox(true), cal_time_address(device->CalTimeStartAddr()) {
  BindInput<voxAIUSBHS>();
}

UsbDevice::UsbDevice(voUSBBoard* device)
    : board(device), is_vox(false), cal_time_address(device->CalTimeStartAddr()) {
  BindInput<voAIUSB>();
}
