#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "device_interface/component_node.h"
#include "device_interface/dq_string.h"
#include "device_interface/export.h"

class dqCalPageManager;
class dqOldCalPageManager;

// The ends of a range, whatever the converter. Nothing for a code that the range table lacks.
struct VoltLimits {
  double min;
  double full_scale;
};
std::optional<VoltLimits> NominalLimits(int range_code);
// As a page names the range: "+/-5 Volts". Null for a code that the range table lacks.
const char* RangeName(int range_code);

// A range of the range table, on a converter of a given resolution.
struct VoltRange {
  unsigned mid_code() const { return (max_code + 1) / 2; }
  unsigned zero_code() const { return bipolar ? mid_code() : 0; }  // The code of 0 V.

  unsigned code;
  std::string name;
  bool bipolar;
  unsigned max_code;
  double top_volts;
};

// Base of every calibration method: the object through which the host enters the library.
//
// The host constructs the method of the board's model, calls Calibrate once, and destroys the
// object through its own class; the destructor is not virtual. Calibrate runs modally on the
// caller's thread and returns when the last dialog has closed. The node must outlive the method.
class TOV_EXPORT dqCalMethod {
 public:
  // What `which` selects, in the methods that have more than one part.
  static constexpr int kAnalogOutput = 0;
  static constexpr int kAnalogInput = 1;
  static constexpr int kTemperature = 2;
  static constexpr int kTemperatureAndVoltage = 3;

  explicit dqCalMethod(const dqComponentNode* node);
  ~dqCalMethod();

  virtual void Calibrate(int which) = 0;
  // DACRange and ADRange return 1. A setting that cannot be read returns 0, changing nothing, after
  // the device library's message.
  virtual int DACRange(int chan, unsigned& range);
  // Asks for a channel and reads its range. Returns 0 when cancelled, changing nothing, or when the
  // range cannot be read.
  virtual int SelectDACChannel(unsigned& chan, unsigned& range);
  virtual int ADRange(unsigned& range, int dev);

  // Sets the three voltages and `name`, and returns 1 for a bipolar range. For an unknown code it
  // shows a message and changes nothing.
  int VoltRangeMinMax(int range_code, unsigned counts, dqString& name);

  // The next figure above x that has one significant digit, or the next whole number from 1 up.
  // 0.0 unless x is positive and finite.
  static double RoundUpLeadingDigit(double x);
  static int IsEven(unsigned n);

  unsigned CalError() const { return cal_error_; }
  void SetCalError(unsigned error) { cal_error_ = error; }

 protected:
  dqOldCalPageManager& Pages() const;
  void SetResolution(unsigned bits);
  // VoltRangeMinMax at the resolution set. Nothing for an unknown code: the method must then
  // return, since the voltages that it would have the user trim to are not this range's.
  std::optional<VoltRange> LookUpRange(unsigned code);
  // The same at the resolution of the board's input, which for an expansion board is its parent's,
  // or of its outputs.
  std::optional<VoltRange> LookUpInputRange(unsigned code);
  std::optional<VoltRange> LookUpOutputRange(unsigned code);
  // The input range that the user picks. Nothing when the dialog is cancelled, too.
  std::optional<VoltRange> AskInputRange();
  // The same in a dialog that shows a note.
  std::optional<VoltRange> AskInputRange(std::string note);
  // The voltage of five code steps, which keeps a trim point clear of the converter's ends.
  double FiveSteps() const;
  // The same from the span in single precision, as some boards' test voltages are reckoned.
  double FiveStepsOfFloatSpan() const;
  // The voltage of a unipolar range's middle code.
  double HalfScaleVolts() const;

  std::uint32_t MaxCode = 0;
  double MinVolts = 0;
  double TopVolts = 0;  // Of the highest code: full scale less one step.
  double FullScaleVolts = 0;
  const dqComponentNode* Node;
  std::unique_ptr<dqCalPageManager> PageManager;

 private:
  unsigned cal_error_ = 0;
};
