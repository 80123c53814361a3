#pragma once

#include "device_interface/export.h"
#include "framework/cal_method.h"

// Automatic calibration of the Glumar, Vemrin and Jovark boards. Not for a GlumarG, which has a
// method of its own.
//
// Calibrate(1) is the analog input, for which a node that has a calibration frequency first lets
// the user choose one. Any other value is the analog outputs. The outcome is shown in the dialog
// and logged; CalError stays as it is.
class TOV_EXPORT dqGlumarCalMethod : public dqCalMethod {
 public:
  explicit dqGlumarCalMethod(const dqComponentNode* node);
  ~dqGlumarCalMethod();

  void Calibrate(int which) override;
};
