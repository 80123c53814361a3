/*
 * Lets the user trim a card's outputs with a coarse and a fine slider. The start page leaves the
 * channel and the choice between calibrating and restoring in the shared sheet. A slider page
 * reads that channel for its texts, its factor index and its trim address, so the start page has
 * to be left first. It shifts the trim out to the card bit by bit and stores it in the sheet on
 * leaving; the finish page then turns the choice into the sheet's mode.
 */
#include "manual/software/tessok_b_pages.h"

#include <algorithm>

#include "framework/bold_font.h"
#include "framework/page_manager.h"
#include "manual/software/wizard_sheets.h"
#include "platform/system/text.h"

namespace {

using sys::Format;
using Mode = dqDACSoftwareCalPropertySheet::Mode;

// The start page.
constexpr int kCalculateRadio = 1048;
// The slider page uses 1049 as well, for its fine slider. The pages have different templates, and
// an id needs to be unique only within its own dialog.
constexpr int kFactoryRadio = 1049;
constexpr int kChannelList = 1010;
constexpr int kChannelLabel = 1053;
// Start page 0, eight slider pages 1 to 8, the finish page for new factors 9, and then this one.
// It must follow the order in which the pages are added.
constexpr int kRestorePage = 10;

// The slider page.
constexpr std::initializer_list<int> kLineControls = {1010, 1015, 1043, 1044, 1020, 1052};
constexpr int kCoarseSlider = 1047;
constexpr int kFineSlider = 1049;

// Together the sliders reach exactly from trim 0 to trim 255.
constexpr int kMidTrim = 128;
// The ends add up to 128 - 110 - 18 = 0 and 128 + 110 + 17 = 255, so ShiftOut needs no clamping.
// Change one of these limits and the others must follow.
constexpr int kCoarseReach = 110;
constexpr int kCoarseStep = 10;
constexpr int kFineLowest = -18;
constexpr int kFineHighest = 17;

constexpr std::uint32_t kTrimRegister = 5;
constexpr int kTrimWordBits = 11;  // Three of address, eight of value.

// The device library keeps four factors for each of these: offset and gain of the two channels.
constexpr unsigned kRangesByFactorOrder[] = {dq::kBip5Volts, dq::kBip10Volts, dq::kUni5Volts,
                                             dq::kUni10Volts};

dqDACSoftwareCalPropertySheet& SheetOf(const ui::PropertyPage& page) {
  return static_cast<dqDACSoftwareCalPropertySheet&>(*page.Sheet());
}

// The range is set before the position, because a trackbar keeps its position inside the range
// that it has at that moment.
void SetUpSlider(const ui::Trackbar& slider, int lowest, int highest, int step, int position) {
  slider.SetRange(lowest, highest);
  slider.SetLineSize(step);
  slider.SetPageSize(step);
  slider.SetTickFrequency(step);
  slider.SetPosition(position);
}

}  // namespace

void dqOldCalPageManager::AddPCMTessokBSfwStartPage(Title title, Lines lines) {
  Add<dqPCMTessokBSfwCalStartPage>(177, title, lines);
}

void dqOldCalPageManager::AddPCMTessokBPage(Title title, unsigned range, unsigned gain) {
  Add<dqTessokBCalDlg>(170, range, title, gain);
}

void dqOldCalPageManager::AddTessokBSfwFinishPage(Title title, Lines lines, unsigned mode) {
  Add<dqPCMTessokBSfwCalFinishPage>(174, mode, title, lines);
}

dqPCMTessokBSfwCalStartPage::dqPCMTessokBSfwCalStartPage(const dqComponentNode* node,
                                                         int template_id, const char* title,
                                                         const char* const* lines)
    : dqManSfwCalFinishPage(node, template_id, 0, title, lines) {}

void dqPCMTessokBSfwCalStartPage::DoDataExchange(ui::DataExchange& exchange) {
  dqManSfwCalFinishPage::DoDataExchange(exchange);
  exchange.Radio(kCalculateRadio, radio_index_);
}

bool dqPCMTessokBSfwCalStartPage::OnInitDialog() {
  const bool result = InitPage();
  FillChannels();
  SetFonts();
  return result;
}

void dqPCMTessokBSfwCalStartPage::FillChannels() {
  // The checked button and the choice set below must agree: after this, only a click changes the
  // choice.
  Item(kCalculateRadio).SetChecked(true);
  const ui::DropList channels = List(kChannelList);
  channels.Enable(true);
  // Added in channel order, so that the index of the selection serves as the channel number in
  // OnKillActive.
  for (unsigned i = 0; i < Node->Board()->AONumChans(); ++i) channels.Add(Format("Chan %d", i));
  channels.Select(0);
  channels.Focus();
  SheetOf(*this).choice = Mode::kUpdate;
}

void dqPCMTessokBSfwCalStartPage::SetFonts() {
  SetBoldFont(*this, {kCalculateRadio, kFactoryRadio, kChannelLabel});
}

bool dqPCMTessokBSfwCalStartPage::OnKillActive() {
  SheetOf(*this).channel = List(kChannelList).Selection();
  return dqManSfwCalFinishPage::OnKillActive();
}

void dqPCMTessokBSfwCalStartPage::OnClicked(int id) {
  if (id != kCalculateRadio && id != kFactoryRadio) return;
  SheetOf(*this).choice = id == kCalculateRadio ? Mode::kUpdate : Mode::kRestore;
  Item(kChannelList).Enable(id == kCalculateRadio);
}

ui::PropertyPage::Move dqPCMTessokBSfwCalStartPage::OnWizardNext() {
  // Calibrating goes on to the first slider page. Restoring jumps over the slider pages, and kStay
  // stops the wizard from moving once more by itself.
  if (SheetOf(*this).choice == Mode::kUpdate) return Move::kOnePage;
  Sheet()->SetActivePage(kRestorePage);
  return Move::kStay;
}

dqTessokBCalDlg::dqTessokBCalDlg(const dqComponentNode* node, int template_id, unsigned range,
                                 const char* title, unsigned gain)
    : dqCalPropertyPage(node, template_id, title, 1),
      lines_(kLineControls.size()),
      range_(range),
      gain_(gain != 0) {}

unsigned dqTessokBCalDlg::Channel() const { return SheetOf(*this).channel; }

unsigned dqTessokBCalDlg::FactorIndex() const {
  // A range has to be in the table to get an index of its own. For 0 to 5 V, channel 1, gain: 4 *
  // 2 + 2 * 1 + 1 = 11.
  const auto* range = std::ranges::find(kRangesByFactorOrder, range_);
  if (range == std::end(kRangesByFactorOrder)) return 0;
  return 4 * (range - kRangesByFactorOrder) + 2 * Channel() + (gain_ ? 1 : 0);
}

// The card has offset and gain the other way round.
unsigned dqTessokBCalDlg::TrimAddress() const { return 2 * Channel() + (gain_ ? 0 : 1); }

void dqTessokBCalDlg::DoDataExchange(ui::DataExchange& exchange) {
  ExchangeLines(exchange, kLineControls, lines_);
}

bool dqTessokBCalDlg::OnInitDialog() {
  // The stored trim is needed before SetSliders, which splits it between the sliders. ShiftOut
  // then adds the two up again and arrives at the same value.
  trim_ = Node->Board()->AOSfwCalFactor(FactorIndex());
  SetTexts();
  const bool result = InitPage();
  SetSliders();
  SetFonts();
  return result;
}

void dqTessokBCalDlg::SetTexts() {
  const double volts = gain_ ? Node->DACGainCalVoltage(range_) : Node->DACOffsetCalVoltage(range_);
  // The order is that of kLineControls, since the texts and the controls are paired by position.
  lines_ = {Format("Range: %s", Node->RangeText(range_)),
            Format("Channel: %d", Channel()),
            Format("1. Connect the DVM Positive lead to pin %s.", Node->DACPlusPin(Channel())),
            Format("2. Connect the DVM Negative lead to pin %s.", Node->DACGndPin(Channel())),
            Format("3. Adjust each of the following controls for %+.3lf Volts.\n"
                   "   (hint: use the Tab and Arrow keys)",
                   volts),
            gain_ ? "Gain Adjust" : "Offset Adjust"};
}

void dqTessokBCalDlg::SetSliders() {
  // The division drops the remainder towards zero, and the fine slider takes what is left. Trim
  // 200 is 72 above the middle: coarse 70, fine 2. Trim 3 is 125 below: -120 is clamped to -110,
  // which leaves -15 for the fine slider, still within its reach.
  const int from_middle = trim_ - kMidTrim;
  const int coarse =
      std::clamp(from_middle / kCoarseStep * kCoarseStep, -kCoarseReach, kCoarseReach);
  SetUpSlider(Slider(kCoarseSlider), -kCoarseReach, kCoarseReach, kCoarseStep, coarse);
  SetUpSlider(Slider(kFineSlider), kFineLowest, kFineHighest, 1, from_middle - coarse);
  ShiftOut(TrimAddress());
}

void dqTessokBCalDlg::SetFonts() { SetBoldFont(*this, kLineControls); }

bool dqTessokBCalDlg::OnSetActive() {
  // Repeated on each return to the page, because another page may have driven the output with its
  // own range and code meanwhile.
  UpdateReading();
  return dqCalPropertyPage::OnSetActive();
}

bool dqTessokBCalDlg::OnKillActive() {
  // Runs whichever way the page is left, and for an untouched trim too, which then goes in with
  // the value it was loaded with.
  SheetOf(*this).SetFactor(FactorIndex(), trim_);
  return dqCalPropertyPage::OnKillActive();
}

void dqTessokBCalDlg::OnScroll(int id, ui::ScrollCode /*code*/) {
  // The scroll code is ignored, so the card follows a slider while it is still being dragged.
  if (id == kCoarseSlider || id == kFineSlider) ShiftOut(TrimAddress());
}

void dqTessokBCalDlg::UpdateReading() {
  dqBoard& board = *Node->Board();
  board.AOut(Channel(), range_,
             gain_ ? board.DACGainCalCode(range_) : board.DACOffsetCalCode(range_));
  ShiftOut(TrimAddress());  // A change of range has loaded the stored trims.
}

void dqTessokBCalDlg::ShiftOut(unsigned address) {
  trim_ = Slider(kFineSlider).Position() + Slider(kCoarseSlider).Position() + kMidTrim;
  // The address sits above the eight bits of the trim: address 3 with trim 200 gives 3 * 256 + 200
  // = 968. A trim above 255 would spill into the address.
  const unsigned word = address << 8 | trim_;
  dqBoard& board = *Node->Board();
  // The highest bit goes first, so the three address bits lead. 968 is sent as 0 1 1, then 1 1 0 0
  // 1 0 0 0.
  for (int bit = kTrimWordBits - 1; bit >= 0; --bit) board.Hout(kTrimRegister, word >> bit & 1);
  board.Hin(kTrimRegister);  // The read latches the word.
}

bool dqPCMTessokBSfwCalFinishPage::OnWizardFinish() {
  dqDACSoftwareCalPropertySheet& sheet = SheetOf(*this);
  // The mode is written only here, on Finish; until then the start page's answer stays in choice
  // alone.
  sheet.mode = sheet.choice == Mode::kUpdate ? Mode::kUpdate : Mode::kRestore;
  if (sheet.mode == Mode::kUpdate) return dqManSfwCalFinishPage::OnWizardFinish();
  // This branch leaves out the base class's finish: it only shows the text and lets the wizard
  // close with the mode set to kRestore.
  ShowText("Restoring factory calibration coefficients...");
  return true;
}
