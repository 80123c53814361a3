#pragma once

#include <functional>
#include <span>
#include <vector>

#include "framework/delay.h"
#include "usb_net_auto/channel_cal/channel_engine.h"

// What the Hobrin and Ethernet engines share: devices that switch ground or one of several
// references onto their calibration source, and hold the references' true voltages in memory.
//
// The coefficients are raw readings, at ground and at the range's positive reference. Unless a
// model says otherwise they lie in pairs, range after range and within a range channel by channel.
class ReferenceEngine : public ChannelEngine {
 public:
  struct Model {
    int offset_count;
    int gain_count;
    int samples;  // In a measurement.
    int rate;     // Hertz.
    int channels;
    std::span<const float> nominal_references;
    int cal_time_address;
    int closing_source;  // Left selected when the engine ends.
  };

  ~ReferenceEngine() override;

  void Prepare() override;
  int CalibrateStep(int step) override;
  int CloseSource() override;
  void ReadADCCoefficients() override;
  bool WriteADCCoefficients() override;

  unsigned reference_count() const { return model_.nominal_references.size(); }
  // True when the values hold in the device.
  bool StoreVRefs(unsigned count, const float* values);
  // The voltage in use for a reference: the stored one, once that has been read and found
  // plausible.
  virtual float NominalVRef(unsigned index) const;

 protected:
  // Source value s selects reference kGroundReference - s, and s | kNegativeSource its opposite.
  static constexpr int kGroundSource = 0;
  static constexpr int kNegativeSource = 8;
  static constexpr int kGroundReference = 4;
  static constexpr float kBipolarReferences[] = {5, 2.5, 1.25, 0.625, 0, -0.625, -1.25, -2.5, -5};
  static constexpr int kCoefficientAddress = 0xB0;

  ReferenceEngine(dqBoard& board, DeviceMemory memory, DQDelay* delay, const Model& model);

  void BuildStepList() override;
  // Takes the nominal voltage for any that is 0.1 V or more away from it. One that cannot be read
  // fails the first step.
  virtual void ReadVRefs();
  virtual int CalSource(int range) const;
  virtual void SetOffsetTarget(int range);
  virtual void SetGainTarget(int range);
  // Added to the offset readings, after they have been checked.
  virtual double OffsetAdjustment(int /*range*/) const { return 0; }
  // Returns ui::kOk to go on.
  virtual int PromptConnections();
  // Selects the source, sets the target and calls CalibrateGain.
  virtual int RunGainStep(int range);
  virtual int CalibrateOffset(int range);
  virtual int CalibrateGain(int range);

  // All three return the device library's error number. The second waits for the source to settle.
  // The last two are a step's own switches, to which a reading that fails after one of them failed
  // is put down.
  int SetSource(int source);
  int SwitchSource(int source);
  int SelectSource(int source);
  // The result of a step: a reason that its readings give is the error of its failed switch, where
  // it had one. Ready for the next step.
  int Blamed(int result);
  // CalibrateGain for a device with negative references too. A line through the three readings of
  // each channel gives its readings at ground and at the positive reference.
  int FitBothReferences(int range, const std::function<double(float volts)>& to_counts);
  // Takes the mean, and checks that no sample is more than 1 % away from it. `position` names the
  // channel in the trace.
  static int Average(std::span<const std::uint16_t> samples, int position, double& mean);
  void AllocCoefficients();
  void LogScannedData() const;

  const Model model_;

 private:
  void RoundReadingsToCoefficients();

  DQDelay* delay_;
  std::vector<float> references_;
  int switch_error_ = dq::kNoError;  // Of the step's first source switch that failed.
  bool may_be_on_reference_ = false;
  bool source_closed_ = false;
};
