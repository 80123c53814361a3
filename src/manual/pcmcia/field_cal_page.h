#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/auto_cal_page.h"
#include "manual/pcmcia/socket.h"

// Calibrates the inputs of a PCMCIA card against its internal references, and writes the factors
// into its information structure. Nothing is written unless every range has been done.
class dqPCMFendrilACalPropertyPage : public dqAutoCalPropertyPage {
 public:
  dqPCMFendrilACalPropertyPage(const dqComponentNode* node, int template_id, std::string caption);

 protected:
  bool OnInitDialog() override;
  void Calibrate() override;
  virtual void OpenSocket();

 private:
  // Returns what to tell the user; nothing after a cancel.
  std::optional<std::string> Run();

  std::unique_ptr<Socket> socket_;
};

// For the card that has analog outputs too. They are not calibrated.
class dqPCMFendrilAvCalPropertyPage : public dqPCMFendrilACalPropertyPage {
 public:
  using dqPCMFendrilACalPropertyPage::dqPCMFendrilACalPropertyPage;
};
