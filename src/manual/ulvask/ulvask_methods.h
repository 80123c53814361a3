#pragma once

#include "framework/cal_method.h"

// Trims the analog input on the range that the board is set to. Ignores `which`.
class TOV_EXPORT dqUlvaskACalMethod : public dqCalMethod {
 public:
  explicit dqUlvaskACalMethod(const dqComponentNode* node);
  ~dqUlvaskACalMethod();
  void Calibrate(int which) override;
};

// Trims one output for kAnalogOutput, and otherwise the amplifier and the converter on a range that
// the user picks.
class TOV_EXPORT dqUlvaskBCalMethod : public dqCalMethod {
 public:
  explicit dqUlvaskBCalMethod(const dqComponentNode* node);
  ~dqUlvaskBCalMethod();
  void Calibrate(int which) override;

 private:
  void TrimInput();
  void TrimOutput();
};

// Trims the amplifier and the converter on a range that the user picks. Ignores `which`.
class TOV_EXPORT dqUlvaskCCalMethod : public dqCalMethod {
 public:
  explicit dqUlvaskCCalMethod(const dqComponentNode* node);
  ~dqUlvaskCCalMethod();
  void Calibrate(int which) override;
};

// Trims the input's reference, offset and gain for kAnalogInput, and otherwise the outputs'
// reference.
class TOV_EXPORT dqUlvaskEwCalMethod : public dqCalMethod {
 public:
  explicit dqUlvaskEwCalMethod(const dqComponentNode* node);
  ~dqUlvaskEwCalMethod();
  void Calibrate(int which) override;
};
