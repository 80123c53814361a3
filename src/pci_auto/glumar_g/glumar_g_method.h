#pragma once

#include "framework/cal_method.h"

// Automatic calibration of a GlumarG's analog inputs. Does nothing unless `which` is 1.
class TOV_EXPORT dqCalMethodGlumarG : public dqCalMethod {
 public:
  explicit dqCalMethodGlumarG(const dqComponentNode* node);
  ~dqCalMethodGlumarG();

  void Calibrate(int which) override;
};
