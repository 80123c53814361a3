#pragma once

#include "usb_net_auto/device_run/device_run_dialog.h"

// Has a WilvetRX device calibrate its temperature channels, its voltage channels or both.
//
// Messages are dispatched during a run so that the user can ask the device to stop. The dialog
// cannot be closed until the device has done so.
class dqWilvetRXCalPropertyPage : public DeviceRunDialog {
 public:
  static constexpr int kCancelCalibrationButton = 1137;
  static constexpr int kTemperatureBox = 1144;
  static constexpr int kVoltageBox = 1145;

  using DeviceRunDialog::DeviceRunDialog;

 protected:
  void Calibrate() override;
  // Each takes `steps` of the bar, and returns whether the phase was done.
  virtual bool RunTempCal(int steps);
  virtual bool RunVoltCal(int steps);

  void DoDataExchange(ui::DataExchange& exchange) override;
  void OnClicked(int id) override;
  void OnCancel() override;

 private:
  void OnPhaseBoxClicked();
  void OnCancelCalibration();
  bool RunPhase(const Phase& phase, int progress_start, int steps);
  void SetRunning(bool running);

  bool temperature_chosen_ = true;
  bool voltage_chosen_ = true;
  bool cancelled_ = false;
  bool running_ = false;
};
