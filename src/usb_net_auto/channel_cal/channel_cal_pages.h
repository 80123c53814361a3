#pragma once

#include <memory>
#include <string>

#include "usb_net_auto/channel_cal/channel_engine.h"
#include "usb_net_auto/common/engine_page.h"

// Runs a ChannelEngine's steps and, when all have passed, stores the coefficients and then the
// time. A store that does not hold, also one of references from a file before the steps, fails
// the run and ends what is written. It pauses after each step and waits for OK at the end, whatever
// the node says about dialogs. However the run ends, the input gets its mode back and the
// calibration source is left as the device is to be left; a message says where either cannot, once
// the presses of Cancel made while the run stored have been heard.
class ChannelCalPage : public EnginePage {
 public:
  ChannelCalPage(const dqComponentNode* node, int template_id, std::string caption);

 protected:
  bool OnInitDialog() override;
  void Calibrate() override;

  // Null for a board that this dialog cannot calibrate.
  virtual std::unique_ptr<ChannelEngine> CreateEngine(int type) = 0;
  // Has the device library take up the new coefficients, where it needs to be told.
  virtual void NotifyBoard(int type) = 0;

 private:
  int RunStep(ChannelEngine& engine, int step);
  int Store(ChannelEngine& engine, int type);
  void ShowCalTime(ChannelEngine& engine);
  void RestoreInputMode(ChannelEngine& engine);
  void CloseSource(ChannelEngine& engine);
  // A read that failed, a device call that failed and a scan that did not complete are said to
  // have, rather than that the run did not converge.
  void ShowFailureMessage() override;

  bool read_failed_ = false;
};

class dqHobrinADCalPropertyPage : public ChannelCalPage {
 public:
  using ChannelCalPage::ChannelCalPage;

 private:
  bool OnInitDialog() override;
  std::unique_ptr<ChannelEngine> CreateEngine(int type) override;
  void NotifyBoard(int type) override;
};

class voxNetADCalPropertyPage : public ChannelCalPage {
 public:
  using ChannelCalPage::ChannelCalPage;

 private:
  std::unique_ptr<ChannelEngine> CreateEngine(int type) override;
  void NotifyBoard(int type) override;
};

class dqUSBADCalPropertyPage : public ChannelCalPage {
 public:
  using ChannelCalPage::ChannelCalPage;

 private:
  std::unique_ptr<ChannelEngine> CreateEngine(int type) override;
  void NotifyBoard(int type) override;
};
