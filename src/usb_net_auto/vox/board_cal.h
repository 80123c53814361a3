#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/result_texts.h"
#include "usb_net_auto/common/device_memory.h"
#include "usb_net_auto/common/line_fit.h"
#include "usb_net_auto/common/sample_buffer.h"
#include "usb_net_auto/vox/ai_range.h"
#include "usb_net_auto/vox/usb_device.h"

class DQDelay;

// Results of these engines alone, besides the CalReasons.
constexpr std::int32_t kEepromWriteFailed = 11;
constexpr std::int32_t kEepromReadFailed = 12;

// Base of the engines of the vox and vo devices.
//
// An input step measures the internal references of one range on one channel, fits a line from the
// readings to their targets, and stores it at once: a run that ends early leaves its earlier steps
// stored. The channels stay in their calibration modes for as long as the engine lives. The board
// must have an analog input, and must outlive the engine.
class voxUSBBoardCal {
 public:
  struct Step {
    std::int32_t Range;
    std::int32_t Channel;  // -1 is the whole device.
  };

  struct VRefEntry {
    std::uint16_t Source;  // The selector of the calibration output.
    std::uint16_t InputMode;
    float Volts;
  };

  voxUSBBoardCal(UsbDevice device, DQDelay* delay);
  virtual ~voxUSBBoardCal();
  voxUSBBoardCal(const voxUSBBoardCal&) = delete;
  voxUSBBoardCal& operator=(const voxUSBBoardCal&) = delete;

  // The steps and the store return 0, a reason, or an error number of the device library.
  virtual int CalibrateStep(int step);
  virtual int CalibrateAOStep(int /*step*/) { return 0; }
  virtual void BeginAI() {}
  // target = slope * reading + offset
  virtual int StoreCorrection(int channel, int range, float slope, float offset) = 0;
  // One of these two builds the steps of a run.
  virtual int PrepareAI();
  virtual void PrepareAO() {}
  virtual std::string RangeText(int range) const { return AIRange::RangeText(range); }
  virtual void BuildRangeList() = 0;
  virtual void BuildStepList() = 0;
  // Fills VRefTable, and returns the number of ranges.
  virtual int ReadVRefs() = 0;
  // What the converter should read. `volts` must be a number.
  virtual std::int32_t VoltsToCounts(int range, float volts) const;

  // One uncorrected scan; `jump` is the largest change from a sample to the next. The three figures
  // keep their values where the scan gave none.
  int GetRawData(int channel, int range, double& mean, double& deviation, double& jump);
  std::uint32_t VRefCount();

  int StepCount() const { return static_cast<int>(Steps.size()); }
  // -1 beyond the last step.
  int StepRange(int i) const { return HasStep(i) ? Steps[i].Range : -1; }
  int StepChannel(int i) const { return HasStep(i) ? Steps[i].Channel : -1; }
  // Returns the new count.
  int AddStep(Step step);

  std::string ReadCalTime() const;
  // True when the record holds.
  bool WriteCalTime() const;
  // Makes the device library use the new corrections.
  void EndAI() const;
  // Gives the calibration output selector 0, once. Returns the device library's error where the
  // output may then still be switched to a reference that a step selected, else 0.
  int CloseCalOutput();
  // The device library's error of the last device call that failed a step, or 0. A step's result
  // that equals it is that call's failure.
  int failed_call_error() const { return failed_call_error_; }

 protected:
  static constexpr std::uint16_t kCalOutputMode = 2;
  static constexpr std::uint16_t kGroundMode = 3;

  const UsbDevice& device() const { return device_; }
  // Notes the error of a device call that fails the step, and returns it.
  int CallFailed(int error);
  DeviceMemory Memory() const { return DeviceMemory::OfBoard(*Board); }

  AIRange Bits;
  dqBoard* Board;
  std::vector<std::int32_t> Ranges;
  std::map<int, std::vector<VRefEntry>> VRefTable;  // By range.
  std::vector<Step> Steps;
  std::int32_t Samples = 0;  // Of a scan.
  dqAI* AI;                  // Null unless it is of the generation's class.
  std::vector<std::uint32_t> SavedInputModes;
  std::int32_t Rate = 0;  // In samples a second.
  std::uint32_t Channels;
  DQDelay* Delay;
  std::uint32_t CalTimeAddr = 32;
  std::uint32_t VRefCountAddr = 38;
  std::uint32_t VRefCountValue = 0;  // 0 until it is known.
  std::uint32_t VRefAddr = 40;
  SampleBuffer ScanBuffer;

 private:
  struct Scan {
    int start_error = 0;
    int status_error = 0;
    short status = 0;
    long count = 0;
    int polls = 0;
  };

  struct Reading {
    double mean = 0;
    double deviation = 0;
    double jump = 0;
    int error = 0;
    bool still_rising = false;
  };

  // How a source is watched until its reading no longer rises.
  struct Watch {
    const char* label;
    std::uint32_t pause_ms;
    bool repeats_timed_out_scan;
  };

  bool HasStep(int i) const { return i >= 0 && i < StepCount(); }
  Scan RunScan(int channel, int range);
  int MeasureReference(Step step, const VRefEntry& reference, FitPoint& point);
  Reading ReadUntilLevel(Step step, const Watch& watch);

  UsbDevice device_;
  bool cal_output_moved_ = false;  // By a request of this engine, refused or not.
  bool cal_output_closed_ = false;
  int failed_call_error_ = 0;
};

using voUSBBoardCal = voxUSBBoardCal;
