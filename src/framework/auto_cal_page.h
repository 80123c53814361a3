#pragma once

#include <cstdint>
#include <string>

#include "device_interface/component_node.h"
#include "platform/ui/window.h"

// Base of the automatic calibrations' progress dialogs.
//
// The whole run, Calibrate, takes place inside the first tick of a timer. The user gets a word in
// only while the run pumps messages, so the abort flag changes only there. The template must hold
// OK, Cancel, the progress bar and the status text.
class dqAutoCalPropertyPage : public ui::Dialog {
 public:
  static constexpr int kProgressBar = 1000;
  static constexpr int kStatusText = 1032;

  dqAutoCalPropertyPage(const dqComponentNode* node, int template_id, std::string caption);

  // Waits without processing messages.
  static void WaitMs(std::uint32_t milliseconds);

  // For the dialogs that hand a result to their method.
  std::int32_t RunResult = 0;

 protected:
  virtual void Calibrate() {}

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& exchange) override;
  void OnTimer(unsigned id) override;
  void OnOK() override;
  // Asks first, unless the run has finished.
  void OnCancel() override;

  ui::ProgressBar GetProgressCtrl() const { return Progress(kProgressBar); }
  void ShowCancel();
  // Hears on Cancel itself the presses that came while the run was still busy, such as storing,
  // and that wait in the queue, before anything that they could land on takes Cancel's place or
  // stands above it: OK, or a message box. Such a press leaves the dialog open with the outcome,
  // which the run can no longer change.
  void HearLatePresses();
  // Puts OK in the place of Cancel, once the late presses have been heard.
  void Finish();
  // Whether Cancel was pressed too late for the run to stop.
  bool CancelCameLate() const { return late_presses_ > 0; }

  std::string status_text_;
  bool aborted_ = false;
  const dqComponentNode* Node;
  std::uint32_t first_tick_delay_ms_ = 1500;  // While the node shows calibration dialogs.

 private:
  void Offer(int button, bool offered);

  std::string caption_;
  bool finished_ = false;
  bool asking_ = false;
  bool hearing_late_presses_ = false;
  int late_presses_ = 0;  // Of Cancel, while they are heard as late.
};
