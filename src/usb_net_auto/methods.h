#pragma once

#include <cstdint>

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

// The input of an older USB device, whatever part is asked for.
class TOV_EXPORT dqUSBDasCalMethod : public dqCalMethod {
 public:
  explicit dqUSBDasCalMethod(const dqComponentNode* node);
  ~dqUSBDasCalMethod();

  void Calibrate(int which) override;
};

// The input of an Ethernet device.
class TOV_EXPORT voxNetCalMethod : public dqCalMethod {
 public:
  explicit voxNetCalMethod(const dqComponentNode* node);
  ~voxNetCalMethod();

  void Calibrate(int which) override;
};

// The input for kAnalogInput, else the outputs.
class TOV_EXPORT voxUsbCalMethod : public dqCalMethod {
 public:
  explicit voxUsbCalMethod(const dqComponentNode* node);
  ~voxUsbCalMethod();

  void Calibrate(int which) override;
  // Of the last run, as is CalError: 0 after a pass or a cancel, else why it failed.
  std::int32_t Result() const { return result_; }

 private:
  std::int32_t result_ = 0;
};

// The same for a vo device. A ZunketC reports in its dialog only, and leaves the result alone.
class TOV_EXPORT voUsbCalMethod : public dqCalMethod {
 public:
  explicit voUsbCalMethod(const dqComponentNode* node);
  ~voUsbCalMethod();

  void Calibrate(int which) override;
  std::int32_t Result() const { return result_; }

 private:
  std::int32_t result_ = 0;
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
