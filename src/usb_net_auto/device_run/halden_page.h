#pragma once

#include "usb_net_auto/device_run/device_run_dialog.h"

// Has the device library calibrate every input range of a halden board, in one blocking call.
class haldenADCCalPropertyPage : public DeviceRunDialog {
 public:
  using DeviceRunDialog::DeviceRunDialog;

 protected:
  void Calibrate() override;
};
