#pragma once

#include <memory>
#include <string>

#include "framework/result_texts.h"
#include "usb_net_auto/common/engine_page.h"
#include "usb_net_auto/vox/board_cal.h"

// The run that the four progress dialogs of the vox and vo devices share.
//
// It leaves its result in RunResult: 0 after a pass or a cancel, the code of the step that failed,
// or the device library's "not supported" for a board that has no engine or no steps.
class UsbProgressPage : public EnginePage {
 protected:
  using Engine = std::unique_ptr<voxUSBBoardCal>;

  // What differs between the inputs and the outputs.
  struct Side {
    const char* converter;  // "A/D"
    const char* noun;       // "input"
    int (voxUSBBoardCal::*calibrate_step)(int);
  };

  UsbProgressPage(const dqComponentNode* node, int template_id, std::string caption, Side side);

  void Calibrate() final;
  void ShowSuccessMessage() final;
  void ShowFailureMessage() final;

  // Null where the node's board is not one of the dialog's.
  virtual Engine CreateEngine(int board_type) const = 0;
  virtual const char* LogScope() const = 0;
  virtual void Prepare(voxUSBBoardCal& engine) = 0;
  // What follows a run whose steps have all passed. Returns 0 or a reason.
  virtual std::int32_t AfterPass(voxUSBBoardCal& /*engine*/) { return kCalOk; }

 private:
  std::int32_t RunStep(voxUSBBoardCal& engine, int step);
  // Says where the output may still be switched to a reference.
  void CloseCalOutput(voxUSBBoardCal& engine);

  Side side_;
  std::string step_range_;    // Of the step that ran last, as the pages name it.
  bool failed_call_ = false;  // Whether that step ended on a device call that failed.
};

// The inputs. It shows the time of the last calibration, and renews it after a pass. A time that
// does not hold fails the run, and the device library is then not told of the corrections.
class voxUSBADCalPropertyPage : public UsbProgressPage {
 public:
  voxUSBADCalPropertyPage(const dqComponentNode* node, int template_id, std::string caption);

 private:
  bool OnInitDialog() final;
  Engine CreateEngine(int board_type) const override;
  const char* LogScope() const override { return "voxUSBADCalPropertyPage::Calibrate()"; }
  void Prepare(voxUSBBoardCal& engine) final;
  std::int32_t AfterPass(voxUSBBoardCal& engine) final;
};

class voUSBADCalPropertyPage final : public voxUSBADCalPropertyPage {
 public:
  using voxUSBADCalPropertyPage::voxUSBADCalPropertyPage;

 private:
  Engine CreateEngine(int board_type) const override;
  const char* LogScope() const override { return "voUSBADCalPropertyPage::Calibrate()"; }
};

// The outputs.
class voxUSBDACalPropertyPage : public UsbProgressPage {
 public:
  voxUSBDACalPropertyPage(const dqComponentNode* node, int template_id, std::string caption);

 private:
  Engine CreateEngine(int board_type) const override;
  const char* LogScope() const override { return "voxUSBDACalPropertyPage::Calibrate()"; }
  void Prepare(voxUSBBoardCal& engine) final { engine.PrepareAO(); }
};

class voUSBDACalPropertyPage final : public voxUSBDACalPropertyPage {
 public:
  using voxUSBDACalPropertyPage::voxUSBDACalPropertyPage;

 private:
  Engine CreateEngine(int board_type) const override;
  const char* LogScope() const override { return "voUSBDACalPropertyPage::Calibrate()"; }
};
