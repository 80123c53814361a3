#pragma once

#include "framework/cal_method.h"

// The expansion boards are read through their parent board, which must be set to a range that suits
// them. These methods ignore `which`, and do nothing for a node without a parent.

// The bridge board: excitation, the offsets of 16 channels and, where it is switched in, the x2.5
// gain.
class TOV_EXPORT dqOskelFCalMethod : public dqCalMethod {
 public:
  explicit dqOskelFCalMethod(const dqComponentNode* node);
  ~dqOskelFCalMethod();
  void Calibrate(int which) override;
};

// The general-purpose board: as the OskelF for 8 channels, and their excitation currents and the
// cold-junction sensor.
class TOV_EXPORT dqOskelGCalMethod : public dqCalMethod {
 public:
  explicit dqOskelGCalMethod(const dqComponentNode* node);
  ~dqOskelGCalMethod();
  void Calibrate(int which) override;
};

// The RTD board: 16 excitation currents, the offsets of the 3-wire channels, and the amplifier's.
class TOV_EXPORT dqOskelHCalMethod : public dqCalMethod {
 public:
  explicit dqOskelHCalMethod(const dqComponentNode* node);
  ~dqOskelHCalMethod();
  void Calibrate(int which) override;
};

// The multiplexers: the cold-junction sensor and one bank's offset.
class TOV_EXPORT dqOskelxxCalMethod : public dqCalMethod {
 public:
  explicit dqOskelxxCalMethod(const dqComponentNode* node);
  ~dqOskelxxCalMethod();
  void Calibrate(int which) override;
};
