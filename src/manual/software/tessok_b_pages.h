#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manual/software/text_pages.h"

// The pages of the PCMTessokB's wizard. They belong in a dqDACSoftwareCalPropertySheet.

// Asks for the channel, and whether to calibrate it or to go back to the factory's values.
class dqPCMTessokBSfwCalStartPage : public dqManSfwCalFinishPage {
 public:
  dqPCMTessokBSfwCalStartPage(const dqComponentNode* node, int template_id, const char* title,
                              const char* const* lines);

 private:
  void DoDataExchange(ui::DataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnKillActive() override;
  void OnClicked(int id) override;
  Move OnWizardNext() override;
  unsigned Buttons() const override { return ui::kNextButton; }

  virtual bool InitPage() { return dqManSfwCalFinishPage::OnInitDialog(); }
  virtual void FillChannels();
  virtual void SetFonts();

  int radio_index_ = 0;
};

// Moves one 8-bit trim, the offset or the gain of one range, while the user watches a voltmeter.
//
// Every movement of a slider goes to the card at once, and stays there even after Cancel. The sheet
// gets the trim when the page is left. No error is reported: the voltmeter shows it.
class dqTessokBCalDlg : public dqCalPropertyPage {
 public:
  dqTessokBCalDlg(const dqComponentNode* node, int template_id, unsigned range, const char* title,
                  unsigned gain);

  // Drives the output with the code at which it is trimmed.
  void UpdateReading() override;

 private:
  void DoDataExchange(ui::DataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnScroll(int id, ui::ScrollCode code) override;

  virtual bool InitPage() { return dqCalPropertyPage::OnInitDialog(); }
  virtual void SetTexts();
  virtual void SetSliders();
  virtual void SetFonts();

  unsigned Channel() const;
  unsigned FactorIndex() const;
  unsigned TrimAddress() const;
  // Takes the trim from the sliders and sends it to the card.
  void ShiftOut(unsigned address);

  std::vector<std::string> lines_;
  unsigned range_;
  bool gain_;
  std::uint16_t trim_ = 0;
};

// Ends the wizard in the way that was chosen on the start page.
class dqPCMTessokBSfwCalFinishPage : public dqManSfwCalFinishPage {
 public:
  using dqManSfwCalFinishPage::dqManSfwCalFinishPage;

 private:
  bool OnWizardFinish() override;
};
