#pragma once

#include "framework/cal_method.h"

// The methods of the boards that have no trim pots. All of them ignore `which`.

// A wizard in which the user applies two voltages. The device library keeps the factors.
class TOV_EXPORT dqPCMUlvaskACalMethod : public dqCalMethod {
 public:
  explicit dqPCMUlvaskACalMethod(const dqComponentNode* node);
  ~dqPCMUlvaskACalMethod();
  void Calibrate(int which) override;
  // 1 once the device library's factors have changed, so that the host must save them.
  virtual int UpdateConfig();

 private:
  int update_config_ = 0;

 protected:
  int plus_pin_ = 1;
  int minus_pin_ = 9;
};

// The same, on other pins and always on the range of +/-5 V.
class TOV_EXPORT dqUlvaskECalMethod : public dqPCMUlvaskACalMethod {
 public:
  explicit dqUlvaskECalMethod(const dqComponentNode* node);
  ~dqUlvaskECalMethod();
  // Its own entry point, so that a host finds it under this class's name.
  void Calibrate(int which) override;
  int ADRange(unsigned& range, int dev) override;
};

// A wizard of sliders for one of the two outputs. The device library keeps the trims.
class TOV_EXPORT dqPCMTessokBCalMethod : public dqCalMethod {
 public:
  explicit dqPCMTessokBCalMethod(const dqComponentNode* node);
  ~dqPCMTessokBCalMethod();
  void Calibrate(int which) override;
  // 1 once the device library's factors have changed, so that the host must save them.
  virtual int UpdateConfig();

 private:
  int update_config_ = 0;
};

// A wizard in which the user applies three voltages on each range. The card keeps the factors.
class TOV_EXPORT dqPCMFendrilAwCalMethod : public dqCalMethod {
 public:
  explicit dqPCMFendrilAwCalMethod(const dqComponentNode* node);
  ~dqPCMFendrilAwCalMethod();
  void Calibrate(int which) override;
};

// The field calibration against the card's internal references. The card keeps the factors.
class TOV_EXPORT dqPCMFendrilACalMethod : public dqCalMethod {
 public:
  explicit dqPCMFendrilACalMethod(const dqComponentNode* node);
  ~dqPCMFendrilACalMethod();
  void Calibrate(int which) override;
};

// The same, for the inputs of the card that has outputs too.
class TOV_EXPORT dqPCMFendrilAVCalMethod : public dqCalMethod {
 public:
  explicit dqPCMFendrilAVCalMethod(const dqComponentNode* node);
  ~dqPCMFendrilAVCalMethod();
  void Calibrate(int which) override;
};
