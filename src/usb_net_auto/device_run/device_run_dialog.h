#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "device_interface/component_node.h"
#include "device_interface/device_library.h"
#include "platform/ui/window.h"

// Base of the dialogs that start a calibration which the device runs by itself.
//
// Nothing is measured or stored here, and the status line is the only report. The template must
// hold OK, the Calibrate button, the status line and the progress bar.
class DeviceRunDialog : public ui::Dialog {
 public:
  static constexpr int kProgressBar = 1000;
  static constexpr int kCalibrateButton = 1136;
  static constexpr int kStatusLine = 1138;

  DeviceRunDialog(const dqComponentNode* node, int template_id, std::string title);

 protected:
  static constexpr char kInProgressText[] = "Calibration in progress...";
  static constexpr char kFailedText[] = "Calibration Failed.";
  static constexpr std::uint32_t kPauseMs = 100;

  // For its scope the dialog takes no input, and shows the wait cursor and "in progress".
  class BlockingRun {
   public:
    BlockingRun(DeviceRunDialog& dialog, int progress_range, int progress_step);
    ~BlockingRun();

   private:
    DeviceRunDialog& dialog_;
    ui::WaitCursor cursor_;
  };

  // Channels that the device calibrates in the background, started and watched through one item.
  struct Phase {
    int item;
    const char* running;
    const char* done;
    const char* failed;
  };
  static constexpr Phase kTemperaturePhase{
      dq::kItemTempCal, "Temperature channels calibration in progress...",
      "Temperature channels calibration Done.", "Temperature channels calibration Failed."};
  static constexpr Phase kVoltagePhase{
      dq::kItemVoltCal, "Voltage channels calibration in progress...",
      "Voltage channels calibration Done.", "Voltage channels calibration Failed."};

  // A phase's status word is positive while it runs, and then holds a count of steps.
  static constexpr int kRunningBit = 0x40;
  static constexpr int kFailedBit = 0x80;

  struct Polling {
    bool (*is_failure)(int status);  // Which positive status words end the phase.
    std::uint32_t pause_ms = 0;
    bool pump_messages = false;
    int progress_start = 0;
  };

  // What the Calibrate button does.
  virtual void Calibrate() = 0;

  bool OnInitDialog() override;
  void OnClicked(int id) override;

  void ShowStatus(const std::string& text) const { Item(kStatusLine).SetText(text); }
  void ResetProgress(int range, int step) const;
  void StepProgress() const { Progress(kProgressBar).StepIt(); }
  // Returns the device library's error number.
  int WriteItem(int item, int value, int device = 0) const;
  // Returns the device library's error number, and leaves `value` alone when the item cannot be
  // read.
  int ReadItem(int item, int& value) const;

  // The middle of a run that is one blocking call, which returns an error number.
  void RunSingleCall(const std::function<int()>& call) const;
  // Returns false, showing nothing, when the device refuses.
  bool StartPhase(const Phase& phase) const;
  // Follows the phase on the bar until it ends, and returns whether its last status is a success.
  // A phase that still runs after 30 minutes, or whose status cannot be read, has failed.
  bool AwaitPhase(const Phase& phase, const Polling& polling, int& status) const;

  const dqComponentNode* Node;

 private:
  std::string title_;
};
