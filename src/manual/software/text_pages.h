#pragma once

#include <string>
#include <vector>

#include "framework/cal_property_page.h"

// The pages that open and close the software calibrations. None of them uses its `mode`.

// A picture and a text: the closing page of the manual software calibration, and the base of the
// others. The text is the first four lines, joined.
class dqManSfwCalFinishPage : public dqCalPropertyPage {
 public:
  dqManSfwCalFinishPage(const dqComponentNode* node, int template_id, unsigned mode,
                        const char* title, const char* const* lines);

 protected:
  static constexpr int kText = 1059;

  void DoDataExchange(ui::DataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnWizardFinish() override;
  // The ui::WizardButton flags while the page is active.
  virtual unsigned Buttons() const { return ui::kFinishButton; }

  void ShowText(const std::string& text);

 private:
  std::string text_;
};

// Shows only the first three lines.
class dqManSfwCalStartPage : public dqManSfwCalFinishPage {
 public:
  dqManSfwCalStartPage(const dqComponentNode* node, int template_id, unsigned mode,
                       const char* title, const char* const* lines);

 private:
  void DoDataExchange(ui::DataExchange& exchange) override;
  unsigned Buttons() const override { return ui::kNextButton; }

  std::string start_text_;
};

// The order of the pages in the UlvaskA's wizard.
enum UlvaskAWizardPage {
  kUlvaskAStartPage,
  kUlvaskAMeasuringPage,
  kUlvaskAUpdatePage,
  kUlvaskAShowPage,
  kUlvaskADisablePage,
};

// Offers to calculate, to display or to disable the factors.
class dqUlvaskASfwCalStartPage : public dqManSfwCalFinishPage {
 public:
  dqUlvaskASfwCalStartPage(const dqComponentNode* node, int template_id, unsigned mode,
                           const char* title, const char* const* lines);

 private:
  enum class Choice { kCalculate = 4, kShow = 5, kDisable = 6 };

  void DoDataExchange(ui::DataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnClicked(int id) override;
  Move OnWizardNext() override;
  unsigned Buttons() const override { return ui::kNextButton; }

  int radio_index_ = 0;
  Choice choice_ = Choice::kCalculate;
  std::vector<std::string> lines_;
};

// What its Finish does depends on its place in the wizard.
class dqUlvaskASfwCalFinishPage : public dqManSfwCalFinishPage {
 public:
  using dqManSfwCalFinishPage::dqManSfwCalFinishPage;

 private:
  bool OnWizardFinish() override;
};
