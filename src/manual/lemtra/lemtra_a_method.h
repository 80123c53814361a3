#pragma once

#include "framework/cal_method.h"

// Trims the analog input on the range that the device is set to. Ignores `which`.
class TOV_EXPORT dqLemtraACalMethod : public dqCalMethod {
 public:
  explicit dqLemtraACalMethod(const dqComponentNode* node);
  ~dqLemtraACalMethod();
  void Calibrate(int which) override;
};
