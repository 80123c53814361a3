#pragma once

#include <span>
#include <string>

#include "usb_net_auto/device_run/device_run_dialog.h"

// Has a ZunketC calibrate its input ranges or its output channels, one blocking call for each.
class voZunketCCalPropertyPage : public DeviceRunDialog {
 public:
  // `part` is what the host asked of the method.
  voZunketCCalPropertyPage(const dqComponentNode* node, int template_id, std::string title,
                           int part);

 protected:
  void Calibrate() override;

 private:
  struct Step {
    const char* text;
    int item;
    int device;
    int value;
    // The run goes on past a failure of this step, and names it at the end.
    bool may_fail = false;
  };

  void CalibrateAI();
  void CalibrateAO();
  void Run(std::span<const Step> steps);
  // Ends the status line with `more`.
  void ReportError(const Step& step, int error, const std::string& more = "") const;

  int part_;
};
