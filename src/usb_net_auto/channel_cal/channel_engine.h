#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "device_interface/board.h"
#include "usb_net_auto/common/device_memory.h"
#include "usb_net_auto/common/sample_buffer.h"

// One measurement of all selected channels.
struct CalStep {
  enum class Kind : std::int32_t { kOffset = 0, kGain = 1 };
  enum class Mode : std::int32_t { kDifferential = 2, kSingleEnded = 3 };

  bool gain() const { return kind == Kind::kGain; }
  bool differential() const { return mode == Mode::kDifferential; }

  Kind kind;
  Mode mode;
  std::int32_t range;
};

// Base of the Hobrin, Ethernet and older USB engines, which read every selected channel at ground
// and at a reference and keep 16-bit coefficients in the device's memory.
//
// An engine serves one run: Prepare, UpdateVRefs, each step once and in order, and, if all have
// passed, WriteADCCoefficients and WriteCalTime. The steps store nothing. The board must have an
// analog input, whose input mode the run puts back at its end with RestoreInputMode, where a
// failure can still be reported.
//
// The device may acknowledge a write that it has lost, so every store is read back. A stored
// reference that cannot be read fails the first step, with the device library's error.
class ChannelEngine {
 public:
  virtual ~ChannelEngine() = default;

  virtual void Prepare() {}
  // Stores the voltages of the registered reference file, if there is a complete one, and uses
  // them. False when they did not hold: nothing more may be written.
  virtual bool UpdateVRefs() = 0;
  // Returns 0, a bipolar CalReason, one of step_results.h or an error number of the device library.
  virtual int CalibrateStep(int step) = 0;
  virtual void ReadADCCoefficients() = 0;
  // Those of the selected channels, up to the first write that fails. True when all hold.
  virtual bool WriteADCCoefficients() = 0;
  // True when the record holds.
  virtual bool WriteCalTime();
  virtual std::string ReadCalTime();
  // Gives the input the mode that it had when the engine was made. Returns the device library's
  // error number; the input is then in the mode that GetSingleEnded reports.
  int RestoreInputMode();
  unsigned saved_input_mode() const { return saved_input_mode_; }
  // Whether the input refused a mode that a step requested: it has the setting, whatever it
  // reported.
  bool input_mode_refused() const { return input_mode_refused_; }
  // Whether the model's input has a mode to set: one whose steps read differential channels has;
  // one whose inputs are single-ended alone lacks it. Known once Prepare has built the steps.
  bool has_input_modes() const { return std::ranges::any_of(steps_, &CalStep::differential); }
  // Leaves the calibration source as the device is to be left, once. Returns the device library's
  // error where the source may then still be switched to a reference, else 0.
  virtual int CloseSource() { return dq::kNoError; }
  // Whether a read of the stored references, or of what tells the device's variant, failed.
  bool read_failed() const { return reference_error_ != dq::kNoError; }

  const std::vector<CalStep>& steps() const { return steps_; }
  // Empty for a step that does not exist.
  const char* StepKindText(int step) const;
  const char* StepModeText(int step) const;

  // Bit c selects channel c.
  void SetChannelMask(int mask) { channel_mask_ = mask; }
  bool IsChannelEnabled(int channel) const {
    return (channel_mask_ >> channel % channels_ & 1) != 0;
  }

  // Puts the mean reading of channel c into means[c - first], 0.0 where c is not selected. Ends at
  // the first channel that fails, and returns its result.
  virtual int MeasureChannels(int first, int last, int range, double* means) = 0;

 protected:
  // Coefficients at even distances in the device's memory.
  struct CoefficientTable {
    int AddressOf(int index) const { return address + stride * index; }
    int size() const { return static_cast<int>(values.size()); }

    int address = 0;
    int stride = 0;
    std::vector<std::uint16_t> values = {};
  };

  // Mean counts, of every channel and step so far.
  struct Readings {
    std::vector<double> offsets;
    std::vector<double> gains;
  };

  struct Targets {
    double offset = 0;
    double gain = 0;
  };

  ChannelEngine(dqBoard& board, DeviceMemory memory, int channels, int cal_time_address);

  virtual void BuildStepList() = 0;
  virtual int ChannelOfCoefficient(int index) const { return index % channels_; }
  virtual bool IsCoefficientWritten(int index) const {
    return IsChannelEnabled(ChannelOfCoefficient(index));
  }

  bool HasStep(int step) const { return step >= 0 && step < std::ssize(steps_); }
  // Returns the device library's error number: a step must not measure in the mode before.
  int SetInputMode(const CalStep& step);

  // MeasureChannels, given the way to measure one channel.
  int MeasureEnabled(int first, int last, double* means,
                     const std::function<int(int channel, double& mean)>& measure) const;
  // Fills `means` for all channels of the mode. There are half as many differential ones.
  int MeasureAll(CalStep::Mode mode, int range, std::vector<double>& means);
  // MeasureAll; appends the means to the offsets or the gains of `readings`, and checks them.
  int MeasureAndCheck(const CalStep& step, const Targets& targets, Readings& readings);
  // Whether the reading of each selected channel lies within a tenth of the target. Returns 0, or
  // the reason of the first that does not.
  int CheckBand(const CalStep& step, double target, std::span<const double> by_channel) const;

  // For reading coefficients and references.
  virtual DeviceMemory TableMemory() const { return memory_; }
  bool WriteTable(const CoefficientTable& table) const;
  // Reads back what WriteTable wrote, `per_read` consecutive values a transfer. False where one
  // cannot be read or does not hold.
  bool TableHolds(const CoefficientTable& table, int per_read = 1) const;
  // As consecutive floats, each write tried whatever became of the last. True when all hold;
  // otherwise references_lost_ is set.
  bool WriteReferences(int address, std::span<const float> volts);
  // Keeps the error of a read that failed, of the stored references or of what tells the device's
  // variant, for the first step to return. `what` names it in the trace.
  void NoteFailedRead(const char* what);

  dqBoard& board_;
  DeviceMemory memory_;
  int channels_;
  int channel_mask_ = 0;
  std::vector<CalStep> steps_;
  SampleBuffer buffer_;
  CoefficientTable offsets_;
  CoefficientTable gains_;
  Readings single_ended_;
  Readings differential_;
  Targets single_ended_targets_;
  Targets differential_targets_;
  // The addresses written, and a single-ended reading that is outside its band.
  bool traces_details_ = true;
  // The device library's error of the first reference read that failed. It stays for the run.
  int reference_error_ = dq::kNoError;
  // A store of references that did not hold.
  bool references_lost_ = false;
  bool input_mode_refused_ = false;

 private:
  int cal_time_address_;
  unsigned saved_input_mode_;
};
