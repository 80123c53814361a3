#pragma once

#include "framework/cal_method.h"

// Automatic calibration of the analog outputs of a Morvek PCI board. Ignores `which`.
class TOV_EXPORT dqCalMorvekMethod : public dqCalMethod {
 public:
  explicit dqCalMorvekMethod(const dqComponentNode* node);
  ~dqCalMorvekMethod();

  void Calibrate(int which) override;
};
