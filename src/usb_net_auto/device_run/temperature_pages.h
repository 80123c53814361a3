#pragma once

#include "usb_net_auto/device_run/device_run_dialog.h"

// Has a Hobrin or a wireless device calibrate its temperature channels.
//
// Unless the node shows calibration dialogs, it starts by itself and closes when the run has ended.
// No message is dispatched during a run.
class dqHobrinUCalPropertyPage : public DeviceRunDialog {
 public:
  using DeviceRunDialog::DeviceRunDialog;

 protected:
  // One call, which returns when the device has finished.
  virtual void RunDeviceCal();
  // The temperature channels and then the voltage channels, following the device's progress.
  virtual void RunTempAndVoltCal();
  void OnTimer(unsigned id) override;
  // Chooses the run by the board type.
  virtual void OnCalibrate();

  bool OnInitDialog() override;

 private:
  void Calibrate() final { OnCalibrate(); }
};

// The same for a Yostel device, which always takes the one call.
class voxYostelVCalPropertyPage final : public dqHobrinUCalPropertyPage {
 public:
  using dqHobrinUCalPropertyPage::dqHobrinUCalPropertyPage;

 private:
  void OnCalibrate() override { RunDeviceCal(); }
};
