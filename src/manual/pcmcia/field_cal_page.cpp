#include "manual/pcmcia/field_cal_page.h"

#include <array>
#include <utility>

#include "framework/message_pump.h"
#include "framework/result_texts.h"
#include "framework/system_version.h"
#include "manual/pcmcia/cal_field.h"
#include "manual/pcmcia/card_ranges.h"
#include "manual/pcmcia/chain.h"
#include "platform/system/text.h"

namespace {

constexpr int kProgressStep = 10;

constexpr char kReadErrorText[] = "CIS Read Error...Cannot run calibration!";
constexpr char kCompleteText[] = "Calibration Complete...";
constexpr char kAppliedText[] =
    "Calibration Complete...\n\n"
    "All programs that use the Kestrel Library "
    "will now automatically have these correction "
    "factors applied.";

std::string Incomplete(const char* reason) {
  return sys::Format("%s\n\n%s", kIncompleteText, reason);
}

}  // namespace

dqPCMFendrilACalPropertyPage::dqPCMFendrilACalPropertyPage(const dqComponentNode* node,
                                                           int template_id, std::string caption)
    : dqAutoCalPropertyPage(node, template_id, std::move(caption)) {
  status_text_ = sys::Format(
      "Field Calibration values are being calculated for %s."
      "\n\nThis Process will take several seconds to complete...",
      node->BoardName().c_str());
}

bool dqPCMFendrilACalPropertyPage::OnInitDialog() {
  const bool result = dqAutoCalPropertyPage::OnInitDialog();
  const ui::ProgressBar progress = GetProgressCtrl();
  progress.SetRange(0, kProgressStep * kCardRanges.size());
  progress.SetStep(kProgressStep);
  progress.SetPosition(0);
  return result;
}

void dqPCMFendrilACalPropertyPage::OpenSocket() {
  socket_ = MakeSocket(Node->Board()->SlotNum(), IsWinNT5());
}

void dqPCMFendrilACalPropertyPage::Calibrate() {
  const std::optional<std::string> outcome = Run();
  if (!outcome) return;
  status_text_ = *outcome;
  UpdateData(ui::Transfer::kToControls);
  Finish();
}

std::optional<std::string> dqPCMFendrilACalPropertyPage::Run() {
  OpenSocket();
  Tuples tuples;
  if (ReadCISTuples(*socket_, tuples) == 0 || !socket_->IOBase() ||
      !HasFactoryData(Node->BoardType(), tuples)) {
    return kReadErrorText;
  }

  aborted_ = false;
  ShowCancel();
  std::array<CalField, kCardRanges.size()> sets;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const CalFac* reference = i < kBipolarRanges ? nullptr : &sets[i - kBipolarRanges];
    if (!sets[i].FieldCalibrate(Node->BoardType(), kCardRanges[i].select_code, reference, tuples,
                                *socket_)) {
      return Incomplete(kNoConvergenceText);
    }
    if (!PumpWaitingMessages() || aborted_) return std::nullopt;
    GetProgressCtrl().StepIt();
  }

  if (AnyRises(AddressesOf(sets))) return Incomplete(RisesText(AddressesOf(sets)).c_str());
  const bool stored = StoreFieldFactors(*socket_, std::move(tuples), AddressesOf(sets));
  // Even a write that failed may have changed the card.
  const dqErrResult& taken = Node->Board()->UpdateAICalFactors();
  const std::string outcome = stored ? kAppliedText : Incomplete(kNotWrittenText);
  if (taken.ErrNo() == 0) return outcome;
  return sys::Format("%s\n\n%s", stored ? kCompleteText : outcome.c_str(),
                     NotTakenUpText(taken.ErrMsg(), stored).c_str());
}
