/*
 * Builds the text pages that open and close the software calibration wizards, and turns the user's
 * choices on them into the sheet's mode and the input's state. The base page loads its text
 * through DoDataExchange and asks the virtual Buttons() for its buttons each time it becomes
 * active, so a derived page overrides what differs. On the UlvaskA's start page the radio buttons
 * set choice_, which decides where Next leads. Its finish page acts by its own place in the wizard
 * and writes the mode that the runner looks at after the sheet has closed.
 */
#include "manual/software/text_pages.h"

#include "framework/bold_font.h"
#include "framework/page_manager.h"
#include "manual/software/ulvask_a_factors.h"
#include "manual/software/wizard_sheets.h"

namespace {

// One control for each line of text. The list's size is also the number of lines that the page
// copies, so a control added here needs a further line from the caller.
constexpr std::initializer_list<int> kUlvaskALineControls = {1059, 1060, 1015};
constexpr int kCalculateRadio = 1048;
constexpr int kShowRadio = 1049;
constexpr int kDisableRadio = 1050;

// Puts nothing between the lines, so spaces and line breaks have to be in the lines themselves.
std::string Join(const char* const* lines, std::size_t count) {
  std::string text;
  for (const std::string& line : CopyLines(lines, count)) text += line;
  return text;
}

}  // namespace

void dqOldCalPageManager::AddManSfwStartPage(Title title, Lines lines, unsigned mode) {
  Add<dqManSfwCalStartPage>(171, mode, title, lines);
}

void dqOldCalPageManager::AddManSfwFinishPage(Title title, Lines lines, unsigned mode) {
  Add<dqManSfwCalFinishPage>(168, mode, title, lines);
}

void dqOldCalPageManager::AddUlvaskASfwStartPage(Title title, Lines lines, unsigned mode) {
  Add<dqUlvaskASfwCalStartPage>(172, mode, title, lines);
}

void dqOldCalPageManager::AddUlvaskASfwFinishPage(Title title, Lines lines, unsigned mode) {
  Add<dqUlvaskASfwCalFinishPage>(174, mode, title, lines);
}

dqManSfwCalFinishPage::dqManSfwCalFinishPage(const dqComponentNode* node, int template_id,
                                             unsigned /*mode*/, const char* title,
                                             const char* const* lines)
    : dqCalPropertyPage(node, template_id, title, 1), text_(Join(lines, 4)) {}

void dqManSfwCalFinishPage::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kText, text_);
}

bool dqManSfwCalFinishPage::OnInitDialog() {
  const bool result = dqCalPropertyPage::OnInitDialog();
  SetBoldFont(*this, {kText});
  return result;
}

bool dqManSfwCalFinishPage::OnSetActive() {
  Sheet()->SetWizardButtons(Buttons());
  return dqCalPropertyPage::OnSetActive();
}

bool dqManSfwCalFinishPage::OnWizardFinish() {
  ShowText("Updating calibration coefficients...");
  return true;
}

void dqManSfwCalFinishPage::ShowText(const std::string& text) {
  // The member is set first because DoDataExchange takes the text from it.
  text_ = text;
  UpdateData(ui::Transfer::kToControls);
}

dqManSfwCalStartPage::dqManSfwCalStartPage(const dqComponentNode* node, int template_id,
                                           unsigned mode, const char* title,
                                           const char* const* lines)
    : dqManSfwCalFinishPage(node, template_id, mode, title, lines), start_text_(Join(lines, 3)) {}

void dqManSfwCalStartPage::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kText, start_text_);
}

dqUlvaskASfwCalStartPage::dqUlvaskASfwCalStartPage(const dqComponentNode* node, int template_id,
                                                   unsigned mode, const char* title,
                                                   const char* const* lines)
    : dqManSfwCalFinishPage(node, template_id, mode, title, lines),
      lines_(CopyLines(lines, kUlvaskALineControls.size())) {}

void dqUlvaskASfwCalStartPage::DoDataExchange(ui::DataExchange& exchange) {
  ExchangeLines(exchange, kUlvaskALineControls, lines_);
  exchange.Radio(kCalculateRadio, radio_index_);
}

bool dqUlvaskASfwCalStartPage::OnInitDialog() {
  const bool result = dqManSfwCalFinishPage::OnInitDialog();
  SetBoldFont(*this, kUlvaskALineControls);
  SetBoldFont(*this, {kCalculateRadio, kShowRadio, kDisableRadio});
  // Agrees with the initial choice_ and radio_index_, so that Next without a click calculates.
  Item(kCalculateRadio).SetChecked(true);
  return result;
}

void dqUlvaskASfwCalStartPage::OnClicked(int id) {
  if (id == kCalculateRadio) choice_ = Choice::kCalculate;
  if (id == kShowRadio) choice_ = Choice::kShow;
  if (id == kDisableRadio) choice_ = Choice::kDisable;
}

ui::PropertyPage::Move dqUlvaskASfwCalStartPage::OnWizardNext() {
  if (choice_ == Choice::kCalculate) return Move::kOnePage;
  // The jump is made here, and kStay keeps the sheet from moving a page on by itself.
  Sheet()->SetActivePage(choice_ == Choice::kShow ? kUlvaskAShowPage : kUlvaskADisablePage);
  return Move::kStay;
}

bool dqUlvaskASfwCalFinishPage::OnWizardFinish() {
  using Mode = dqManualSoftwareCalPropertySheet::Mode;
  Mode& mode = static_cast<dqManualSoftwareCalPropertySheet&>(*Sheet()).mode;
  if (page_index() == kUlvaskAShowPage) {
    // Showing leaves the input's flags as they are.
    mode = Mode::kShow;
    return true;
  }
  const bool update = page_index() == kUlvaskAUpdatePage;
  if (update) {
    dqManSfwCalFinishPage::OnWizardFinish();
  } else {
    ShowText("Disabling calibration coefficients...");
  }
  // Update sets both flags and disable clears both. This happens before the runner sets the
  // factors, so UlvaskASfwCal restores the earlier state if that fails.
  dqAI_PCMCIA& input = ulvask_a::Input(*Node->Board());
  input.SetCompData(update);
  input.SetCalibrated(update);
  mode = update ? Mode::kUpdate : Mode::kDisable;
  return true;
}
