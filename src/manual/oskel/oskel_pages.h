#pragma once

#include "manual/pages/ad_cal_page.h"

// The analog-input page for one channel of an expansion board, read through the parent board. Any
// `bank` but 0 is the board's second.
class dqOskelCalPropertyPage : public dqADCalPropertyPage {
 public:
  dqOskelCalPropertyPage(const dqComponentNode* node, int template_id, unsigned bank,
                         unsigned range, const char* title, const char* const* lines, int target,
                         unsigned expansion_channel, unsigned scale, unsigned samples);

  void UpdateReading() override;

 protected:
  dqBoard& BoardToRead() const override { return *Node->Parent()->Board(); }

 private:
  unsigned expansion_channel_;
  unsigned bank_;
};

// The x2.5 gain is trimmed with channel 0 switched to a gain of 1. When it is left, this page
// reminds the user of the gain that the configuration holds, or ends the sheet where that cannot be
// read, saying that the switch stays at 1.
class dqOskelX25PropertyPage : public dqOskelCalPropertyPage {
 public:
  using dqOskelCalPropertyPage::dqOskelCalPropertyPage;

 protected:
  bool OnKillActive() override;
};

// The RTD amplifier is trimmed at a gain of 1 through a 4-wire channel 0. While it is active this
// page has the configuration and the user's switches set so. However it ends, Cancel included, it
// has them set back. A setting that cannot be read or written ends the sheet as cancelled; nothing
// after it takes a refused setting as made, and one that could not be put back is named.
class dqRTDIAOffsetCalPropertyPage : public dqOskelCalPropertyPage {
 public:
  using dqOskelCalPropertyPage::dqOskelCalPropertyPage;

 protected:
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnCancel() override;

 private:
  void SwitchForTrim();
  // False, after the device library's message and a press of Cancel, where the write failed. For a
  // setting that is being put back, the message names it and what it `stays`.
  bool SetItem(int item, int value, const char* setting = nullptr, const char* stays = nullptr);
  void SwitchBack();

  int saved_gain_select_ = 0;
  int saved_wiring_ = 0;
  bool gain_switched_ = false;
  bool wiring_switched_ = false;
  bool entered_ = false;  // And not switched back since.
};

// Five lines on trimming an excitation current against an ammeter.
class dqOskelIexcCalPropertyPage : public InstructionsPage {
 public:
  dqOskelIexcCalPropertyPage(const dqComponentNode* node, int template_id, const char* title,
                             const char* const* lines)
      : InstructionsPage(node, template_id, title, lines, {1014, 1060, 1015, 1016, 1017}) {}
};
