#pragma once

#include "framework/cal_method.h"

// Trims the analog input on the range that the board is set to. Ignores `which`.
class TOV_EXPORT dqUlvaskACalMethod : public dqCalMethod {
 public:
  explicit dqUlvaskACalMethod(const dqComponentNode* node);
  ~dqUlvaskACalMethod();
  void Calibrate(int which) override;
};
