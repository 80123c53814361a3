#pragma once

#include "framework/cal_method.h"

// Trims the offset of each sample-and-hold channel in use, read through the parent board. Ignores
// `which`, and does nothing for a node without a parent.
class TOV_EXPORT dqBrunokECalMethod : public dqCalMethod {
 public:
  explicit dqBrunokECalMethod(const dqComponentNode* node);
  ~dqBrunokECalMethod();
  void Calibrate(int which) override;
};

// Trims the amplifier against a voltmeter, then the converter at +/-10 V. Ignores `which`.
class TOV_EXPORT dqBrunokTCalMethod : public dqCalMethod {
 public:
  explicit dqBrunokTCalMethod(const dqComponentNode* node);
  ~dqBrunokTCalMethod();
  void Calibrate(int which) override;
};
