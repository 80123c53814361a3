/*
 * Takes the readings of a calibration wizard, one for each voltage the user applies, and passes
 * them to the sheet. A click reaches the derived page's Measure, which takes the correction out of
 * the way, lets Average read the channel and then tries to restore what it changed. The mean goes
 * into the slot of its button; once no slot is empty, Next gives the set to Deliver, which files
 * it in the sheet by the page's index. Errors are fetched from the board afterwards, so a check
 * has to come before another operation replaces the result.
 */
#include "manual/software/measuring_pages.h"

#include <algorithm>
#include <utility>

#include "framework/bold_font.h"
#include "framework/page_manager.h"
#include "framework/result_texts.h"
#include "manual/software/text_pages.h"
#include "manual/software/ulvask_a_factors.h"
#include "manual/software/wizard_sheets.h"

namespace {

constexpr int kProgressBar = 1000;
constexpr int kChannel = 0;

}  // namespace

void dqOldCalPageManager::AddManSfwPage(Title title, Lines lines, unsigned range, unsigned scale,
                                        unsigned samples) {
  Add<dqManualSfwCalPropertyPage>(169, range, title, lines, scale, samples);
}

void dqOldCalPageManager::AddUlvaskASfwCalPage(Title title, Lines lines, unsigned range,
                                               unsigned scale, unsigned samples) {
  Add<dqUlvaskASfwCalPropertyPage>(173, range, title, lines, scale, samples);
}

// layout_ is declared before lines_ and readings_ and so is built first; they take their sizes
// from it. The parameter has been moved from by then, so the initialisers must read the member.
MeasuringPage::MeasuringPage(const dqComponentNode* node, int template_id, unsigned range,
                             const char* title, const char* const* lines, unsigned samples,
                             Layout layout)
    : dqCalPropertyPage(node, template_id, title, 1),
      layout_(std::move(layout)),
      range_(range),
      samples_(samples),
      lines_(CopyLines(lines, layout_.line_controls.size())),
      readings_(layout_.test_buttons.size()) {}

void MeasuringPage::DoDataExchange(ui::DataExchange& exchange) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    exchange.Text(layout_.line_controls[i], lines_[i]);
  }
}

bool MeasuringPage::OnInitDialog() {
  const bool result = dqCalPropertyPage::OnInitDialog();
  const ui::ProgressBar progress = Progress(kProgressBar);
  progress.SetRange(0, samples_);
  // A step is a quarter of the range, 25 for 100 samples, so the fourth step that Average makes
  // brings the bar to its end.
  progress.SetStep(samples_ / 4);
  progress.SetPosition(0);
  for (const int id : layout_.line_controls) SetBoldFont(*this, {id});
  return result;
}

bool MeasuringPage::OnSetActive() {
  Sheet()->SetWizardButtons(ui::kBackButton | ui::kNextButton);
  return dqCalPropertyPage::OnSetActive();
}

void MeasuringPage::OnClicked(int id) {
  const auto button = std::ranges::find(layout_.test_buttons, id);
  if (button == layout_.test_buttons.end()) return;
  const std::optional<double> reading = Measure();
  // The bar goes back to empty after a failed test too, ready for the next one.
  Progress(kProgressBar).SetPosition(0);
  if (!reading) return;
  // The slot is the button's place in test_buttons, an order that Deliver relies on. A repeated
  // test that fails has returned above, so the earlier reading stays.
  readings_[button - layout_.test_buttons.begin()] = reading;
  MarkDone(Item(id));
}

ui::PropertyPage::Move MeasuringPage::OnWizardNext() {
  std::vector<double> readings;
  for (const std::optional<double>& reading : readings_) {
    if (reading) readings.push_back(*reading);
  }
  // Empty slots were left out of the copy, so equal sizes mean that no test is missing.
  if (readings.size() == readings_.size()) return Deliver(readings);
  ShowMessage("All tests are not complete.\n Please complete all tests before continuing",
              "Software Calibration", ui::Buttons::kOk, ui::Icon::kExclamation);
  return Move::kStay;
}

template <class Sum>
std::optional<double> MeasuringPage::Average(std::uint32_t pause_microseconds) {
  dqBoard& board = *Node->Board();
  // Fewer than five samples would make this 0, and the remainder below would divide by zero. For
  // 100 samples it is 20, which moves the bar at samples 0, 20, 40, 60 and 80.
  const unsigned readings_per_step = std::max(samples_ / 5, 1U);
  // A float is enough for 100 samples: their sum is at most 100 * 65535 = 6553500, below 2^24, up
  // to which a float holds whole numbers exactly. The sample count must not be 0, as the mean
  // would then be 0 / 0.
  Sum sum = 0;
  for (unsigned i = 0; i < samples_; ++i) {
    std::uint16_t reading = 0;
    board.AIn(kChannel, range_, &reading);
    sum += reading;
    if (pause_microseconds > 0) board.Delay(pause_microseconds);
    if (i % readings_per_step == 0) Progress(kProgressBar).StepIt();
    // Checked after each sample, so that the first failure ends the test with one message and no
    // partial mean gets out.
    if (Failed()) return std::nullopt;
  }
  return sum / static_cast<Sum>(samples_);
}

bool MeasuringPage::Failed() {
  const dqErrResult error = Node->Board()->Err();
  if (error.ErrNo() != 0) ShowMessage(error.ErrMsg());
  return error.ErrNo() != 0;
}

bool MeasuringPage::NotPutBack(const std::string& what, const std::string& stays) {
  const dqErrResult error = Node->Board()->Err();
  if (error.ErrNo() != 0) ShowMessage(NotPutBackText(error.ErrMsg(), what, stays));
  return error.ErrNo() != 0;
}

// The start page has no values, so the first are those of page 1.
void MeasuringPage::SetSheetValues(std::initializer_list<double> values) {
  // The cast is unchecked: the page has to sit in a sheet of this class.
  auto& sheet = static_cast<dqManualSoftwareCalPropertySheet&>(*Sheet());
  // Page 1 starts at index 0, page 2 at kValuesPerPage. On page 0 the unsigned index would wrap
  // round to a huge value.
  unsigned index = (page_index() - 1) * dqManualSoftwareCalPropertySheet::kValuesPerPage;
  for (const double value : values) sheet.SetValue(index++, value);
}

dqManualSfwCalPropertyPage::dqManualSfwCalPropertyPage(const dqComponentNode* node, int template_id,
                                                       unsigned range, const char* title,
                                                       const char* const* lines, unsigned /*flag*/,
                                                       unsigned samples)
    : MeasuringPage(node, template_id, range, title, lines, samples,
                    {{1014, 1043, 1044, 1020, 1017, 1018, 1019}, {1040, 1041, 1046}}) {}

// MarkDone has greyed the button of each finished test. The old readings are kept, so after coming
// back Next works without a new test.
bool dqManualSfwCalPropertyPage::OnSetActive() {
  for (const int id : layout().test_buttons) Item(id).Enable(true);
  return MeasuringPage::OnSetActive();
}

std::optional<double> dqManualSfwCalPropertyPage::Measure() {
  dqBoard& board = *Node->Board();
  const bool switched_off = board.SetCompAIData(0).ErrNo() == 0;
  // Factors made from corrected readings would leave the card all but uncorrected.
  const std::optional<double> mean = Failed() ? std::nullopt : Average<double>(0);
  // The readings hold even where the compensation stays off; the user is told that it does.
  board.SetCompAIData(1);
  // Reached after a failed average too. The longer message is true only if the compensation really
  // went off; otherwise the plain error is shown.
  if (switched_off) {
    NotPutBack("The card's compensation", "the device library leaves its readings uncorrected");
  } else {
    Failed();
  }
  return mean;
}

// On the 10 V range the buttons yield the readings at -6, 0 and +6 V; the sheet receives them as
// 0, -6, +6.
ui::PropertyPage::Move dqManualSfwCalPropertyPage::Deliver(const std::vector<double>& readings) {
  SetSheetValues({readings[1], readings[0], readings[2]});  // The reading of 0 V comes first.
  return Move::kOnePage;
}

dqUlvaskASfwCalPropertyPage::dqUlvaskASfwCalPropertyPage(const dqComponentNode* node,
                                                         int template_id, unsigned range,
                                                         const char* title,
                                                         const char* const* lines,
                                                         unsigned /*flag*/, unsigned samples)
    : MeasuringPage(node, template_id, range, title, lines, samples,
                    {{1059, 1060, 1015, 1016, 1017, 1063}, {1040, 1041}}) {}

std::optional<double> dqUlvaskASfwCalPropertyPage::Measure() {
  constexpr std::uint32_t kPauseMicroseconds = 100;
  dqBoard& board = *Node->Board();
  // Factors that could not be read must not be put back in place of the board's.
  const auto saved = ulvask_a::ReadFactors(board);
  if (!saved) {
    Failed();
    return std::nullopt;
  }
  ulvask_a::Input(board).SetCompData(0);
  const bool set_aside = ulvask_a::SetFactors(board, ulvask_a::kNoCorrection).ErrNo() == 0;
  const std::optional<double> mean = Failed() ? std::nullopt : Average<float>(kPauseMicroseconds);
  // Done whether or not the averaging worked, so that a failed test also tries to bring the old
  // factors back.
  ulvask_a::SetFactors(board, *saved);
  // Should that fail, the last calibration is gone, and the user must know before cancelling.
  const bool lost = set_aside ? NotPutBack("The board's calibration factors",
                                           "it keeps factors that correct nothing")
                              : Failed();
  // Unlike the other page, this one drops a good mean when the factors could not be put back: the
  // test then counts as failed.
  return lost ? std::nullopt : mean;
}

ui::PropertyPage::Move dqUlvaskASfwCalPropertyPage::Deliver(const std::vector<double>& readings) {
  SetSheetValues({readings[0], readings[1]});
  // The jump picks the page itself; kStay keeps the wizard from making a move of its own as well.
  Sheet()->SetActivePage(kUlvaskAUpdatePage);
  return Move::kStay;
}
