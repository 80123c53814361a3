#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device_interface/board.h"
#include "framework/cal_property_page.h"

// A trim page that makes its pot blink. Its timer runs only while it is the active page.
class BlinkingPage : public dqCalPropertyPage {
 public:
  static constexpr std::uint32_t kUsualPeriodMs = 350;

  BlinkingPage(const dqComponentNode* node, int template_id, const char* title, unsigned scale,
               std::uint32_t period_ms = kUsualPeriodMs);

 protected:
  static constexpr unsigned kTimer = 1;

  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnOK() override { KillTimer(kTimer); }
  void OnCancel() override { KillTimer(kTimer); }
  void OnTimer(unsigned id) override;
  // Ends the sheet as a failed read or write of the board must: stops the timer, shows the device
  // library's message and presses Cancel.
  void GiveUp(const std::string& message);

 private:
  std::uint32_t period_ms_;
};

// A trim page whose step is judged on an external meter. It only shows its lines, in bold, and runs
// UpdateReading once each time it is entered.
class InstructionsPage : public BlinkingPage {
 public:
  // Each line goes to the control at the same position.
  InstructionsPage(const dqComponentNode* node, int template_id, const char* title,
                   const char* const* lines, std::initializer_list<int> controls);

 protected:
  void AddLine(int control, std::string text);

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& exchange) override;
  bool OnSetActive() override;

 private:
  std::vector<std::pair<int, std::string>> lines_;
};

// A trim page that also reads the board on every tick. A read error shows the device library's
// message once and cancels the sheet.
class ReadingPage : public BlinkingPage {
 public:
  using BlinkingPage::BlinkingPage;

 protected:
  void OnTimer(unsigned id) override;

  virtual dqBoard& BoardToRead() const { return *Node->Board(); }
  // One conversion. Nothing after a reported error.
  virtual std::optional<std::uint16_t> Convert(unsigned channel, unsigned range);
  // Whether the board's last operation failed. If so, the timer has been stopped, the user told and
  // Cancel pressed.
  bool ReportReadError();
  // The mean of `samples` conversions, in single precision. Nothing after a reported error.
  std::optional<float> Average(unsigned channel, unsigned range, unsigned samples);
};
