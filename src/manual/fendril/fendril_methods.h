#pragma once

#include "framework/cal_method.h"

// Trims one output for kAnalogOutput, and otherwise the input on the range that it is set to.
class TOV_EXPORT dqFendrilACalMethod : public dqCalMethod {
 public:
  explicit dqFendrilACalMethod(const dqComponentNode* node);
  ~dqFendrilACalMethod();
  void Calibrate(int which) override;

 private:
  void TrimInput();
  void TrimOutput();
};

// Trims offset and gain on a range that the user picks. Ignores `which`.
class TOV_EXPORT dqFendrilBCalMethod : public dqCalMethod {
 public:
  explicit dqFendrilBCalMethod(const dqComponentNode* node);
  ~dqFendrilBCalMethod();
  void Calibrate(int which) override;
};

// Trims the offset, and the gain at two points, for the polarity that the user picks. Ignores
// `which`.
class TOV_EXPORT dqFendrilBwCalMethod : public dqCalMethod {
 public:
  explicit dqFendrilBwCalMethod(const dqComponentNode* node);
  ~dqFendrilBwCalMethod();
  void Calibrate(int which) override;
  // Asks for the polarity, and gives it as a range setting.
  int ADRange(unsigned& range, int dev) override;
};

// Trims the offsets, and the gain on a range that the user picks. Ignores `which`.
class TOV_EXPORT dqFendrilCCalMethod : public dqCalMethod {
 public:
  explicit dqFendrilCCalMethod(const dqComponentNode* node);
  ~dqFendrilCCalMethod();
  void Calibrate(int which) override;
};

// Trims one output for kAnalogOutput, and otherwise the input on a range that the user picks.
class TOV_EXPORT dqFendrilECalMethod : public dqCalMethod {
 public:
  explicit dqFendrilECalMethod(const dqComponentNode* node);
  ~dqFendrilECalMethod();
  void Calibrate(int which) override;

 protected:
  virtual void DrawDefaultInstructions();
  // How many counts from the end of the range the gain is trimmed. 0 for a range that the board
  // lacks.
  static unsigned GainPointCounts(unsigned range);

  enum class GainPoints { kUpper, kBoth };
  void TrimInput(const char* note, const char* adjust_line, GainPoints points);

 private:
  void TrimOutput();
};

// The FendrilE for the PCI bus, whose input's gain is trimmed at both ends of the range.
class TOV_EXPORT dqFendrilEqCalMethod : public dqFendrilECalMethod {
 public:
  explicit dqFendrilEqCalMethod(const dqComponentNode* node);
  ~dqFendrilEqCalMethod();
  void Calibrate(int which) override;
};

// Trims the input for voltages or for a 4 to 20 mA loop, as the board is set. Ignores `which`.
class TOV_EXPORT dqFendrilGCalMethod : public dqCalMethod {
 public:
  explicit dqFendrilGCalMethod(const dqComponentNode* node);
  ~dqFendrilGCalMethod();
  void Calibrate(int which) override;

 private:
  void TrimVoltageInput();
  void TrimLoopInput(unsigned source);
};

// Trims the 16-bit input on a range that the user picks. Ignores `which`.
class TOV_EXPORT dqFendrilHCalMethod : public dqCalMethod {
 public:
  explicit dqFendrilHCalMethod(const dqComponentNode* node);
  ~dqFendrilHCalMethod();
  void Calibrate(int which) override;
};

// Trims one output for kAnalogOutput, and otherwise the input on a range that the user picks.
class TOV_EXPORT dqFendrilKwCalMethod : public dqCalMethod {
 public:
  explicit dqFendrilKwCalMethod(const dqComponentNode* node);
  ~dqFendrilKwCalMethod();
  void Calibrate(int which) override;
  // Asks the user.
  int ADRange(unsigned& range, int dev) override;

 private:
  void TrimInput();
  void TrimOutput();
};

// The 12-bit FendrilKw, whose outputs' ranges are chosen by software.
class TOV_EXPORT dqFendrilKnCalMethod : public dqFendrilKwCalMethod {
 public:
  explicit dqFendrilKnCalMethod(const dqComponentNode* node);
  ~dqFendrilKnCalMethod();
  void Calibrate(int which) override;
  // Asks for both in one dialog.
  int SelectDACChannel(unsigned& chan, unsigned& range) override;
};

// Trims offset, amplifier and gain on a range that the user picks. Ignores `which`.
class TOV_EXPORT dqFendrilLCalMethod : public dqCalMethod {
 public:
  explicit dqFendrilLCalMethod(const dqComponentNode* node);
  ~dqFendrilLCalMethod();
  void Calibrate(int which) override;
};

// Trims the reference of the thermocouple input. Ignores `which`.
class TOV_EXPORT dqFendrilRCalMethod : public dqCalMethod {
 public:
  explicit dqFendrilRCalMethod(const dqComponentNode* node);
  ~dqFendrilRCalMethod();
  void Calibrate(int which) override;
};

// Trims offset and gain of the temperature input. Ignores `which`.
class TOV_EXPORT dqFendrilVCalMethod : public dqCalMethod {
 public:
  explicit dqFendrilVCalMethod(const dqComponentNode* node);
  ~dqFendrilVCalMethod();
  void Calibrate(int which) override;
};
