#pragma once

#include "framework/cal_method.h"

// Trims the outputs of a Nirbel board with sliders, against an external meter. Ignores `which`.
//
// The voltage outputs are numbered from 0, and the current outputs follow them.
class TOV_EXPORT dqNirbelCalMethod : public dqCalMethod {
 public:
  dqNirbelCalMethod(const dqComponentNode* node, int voltage_outputs, int current_outputs);
  ~dqNirbelCalMethod();
  void Calibrate(int which) override;

 private:
  int voltage_outputs_;
  int current_outputs_;
};
