#pragma once

#include "framework/cal_method.h"

// The analog-output boards. These methods ignore `which`. Once their sheet has closed, with OK or
// with Cancel, they write a resting code to the outputs that it drove.

// One output as a unipolar or bipolar voltage or as a 4 to 20 mA loop, and the reference.
class TOV_EXPORT dqTessokBCalMethod : public dqCalMethod {
 public:
  explicit dqTessokBCalMethod(const dqComponentNode* node);
  ~dqTessokBCalMethod();
  void Calibrate(int which) override;
};

// One 4 to 20 mA output.
class TOV_EXPORT dqTessokHqCalMethod : public dqCalMethod {
 public:
  explicit dqTessokHqCalMethod(const dqComponentNode* node);
  ~dqTessokHqCalMethod();
  void Calibrate(int which) override;
};

// Every output, in one sheet.
class TOV_EXPORT dqTessokKCalMethod : public dqCalMethod {
 public:
  explicit dqTessokKCalMethod(const dqComponentNode* node);
  ~dqTessokKCalMethod();
  void Calibrate(int which) override;
};

// One of six outputs, whose pots lie on both sides of the board.
class TOV_EXPORT dqTessokRCalMethod : public dqCalMethod {
 public:
  explicit dqTessokRCalMethod(const dqComponentNode* node);
  ~dqTessokRCalMethod();
  void Calibrate(int which) override;
};

// One output of any other Tessok board.
class TOV_EXPORT dqTessokxxCalMethod : public dqCalMethod {
 public:
  explicit dqTessokxxCalMethod(const dqComponentNode* node);
  ~dqTessokxxCalMethod();
  void Calibrate(int which) override;
};

// One output of the ISA model of the Morvek line.
class TOV_EXPORT dqMorvekRCalMethod : public dqCalMethod {
 public:
  explicit dqMorvekRCalMethod(const dqComponentNode* node);
  ~dqMorvekRCalMethod();
  void Calibrate(int which) override;
};
