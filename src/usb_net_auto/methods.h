#pragma once

#include "framework/cal_method.h"

// The calibration methods of the USB, Ethernet and wireless devices. Each call runs one modal
// dialog, or none for a part that the family does not have.

// The input, the temperature channels, or the temperature and the voltage channels.
class TOV_EXPORT dqHobrinDasCalMethod : public dqCalMethod {
 public:
  explicit dqHobrinDasCalMethod(const dqComponentNode* node);
  ~dqHobrinDasCalMethod();

  void Calibrate(int which) override;
};

// The input or the temperature channels of a wireless device.
class TOV_EXPORT voxRulvatDasCalMethod : public dqCalMethod {
 public:
  explicit voxRulvatDasCalMethod(const dqComponentNode* node);
  ~voxRulvatDasCalMethod();

  void Calibrate(int which) override;
};

// The temperature channels.
class TOV_EXPORT voxYostelCalMethod : public dqCalMethod {
 public:
  explicit voxYostelCalMethod(const dqComponentNode* node);
  ~voxYostelCalMethod();

  void Calibrate(int which) override;
};

// The input. The host enters by the board's bus; Calibrate does nothing.
class TOV_EXPORT haldenCalMethod : public dqCalMethod {
 public:
  explicit haldenCalMethod(const dqComponentNode* node);
  ~haldenCalMethod();

  void Calibrate(int which) override;
  virtual void CalibratePCI(int which);
  virtual void CalibrateUSB(int which);
};
