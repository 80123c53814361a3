// What becomes of the values that a wizard has collected, once the user has pressed Finish.

#include <array>
#include <optional>

#include "framework/caption.h"
#include "framework/page_manager.h"
#include "framework/result_texts.h"
#include "manual/pcmcia/cal_field.h"
#include "manual/pcmcia/chain.h"
#include "manual/software/ulvask_a_factors.h"
#include "manual/software/wizard_sheets.h"
#include "platform/system/text.h"

namespace {

constexpr char kBoardNotFoundText[] = "Board not found!";
constexpr char kDeadConverterText[] =
    "Both voltages gave the same reading: the input does not follow.";

using OutputFactors = std::array<long, 16>;

std::string CompleteText(const char* what_was_done = "") {
  return sys::Format(
      "Calibration Complete...\n\n%s"
      "All programs that use the Kestrel Library will now\n"
      "automatically have these correction factors applied.",
      what_was_done);
}

void ShowSuccess(const std::string& caption, const std::string& text) {
  ui::ShowMessage(text, caption, ui::Buttons::kOk, ui::Icon::kExclamation);
}

void ShowFailure(const std::string& caption, const char* reason) {
  ui::ShowMessage(sys::Format("%s\n%s", kIncompleteText, reason), caption, ui::Buttons::kOk,
                  ui::Icon::kStop);
}

std::string MessageCaption(const dqComponentNode& node) {
  return sys::Format("%s Software Calibration", node.BoardName().c_str());
}

// Tells the user whether the device library has taken new factors, and gives the runner's result.
unsigned Conclude(const dqComponentNode& node, const dqErrResult& taken, const std::string& text) {
  if (taken.ErrNo() != 0) {
    ShowFailure(MessageCaption(node), taken.ErrMsg());
    return 0;
  }
  ShowSuccess(MessageCaption(node), text);
  return dqCalPageManager::kFactorsChanged;
}

const char* ReasonFor(FieldWriteResult result) {
  if (result == kBoardNameUnknown) return "Board name not recognized!";
  return result == kBoardNotFound ? kBoardNotFoundText : kNotWrittenText;
}

// They lie behind the card's chain, in the even bytes. Nothing when its memory is not mapped.
std::optional<OutputFactors> FactoryFactors(dqBoard& board) {
  constexpr std::uint32_t kFirstFactor = 0x1E0;
  OutputFactors factors;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    const std::uint8_t* byte = board.AttributeMemPtr(kFirstFactor + cis::kStride * i);
    if (byte == nullptr) return std::nullopt;
    factors[i] = *byte;
  }
  return factors;
}

}  // namespace

bool dqOldCalPageManager::RunWizard(ui::PropertySheet& sheet) {
  FillSheet(sheet);
  sheet.SetWizardMode();
  return sheet.DoModal() == ui::kWizardFinish;
}

void dqOldCalPageManager::ManualSfwCal(unsigned ranges[]) {
  constexpr char kCaption[] = "Software Calibration";
  dqManualSoftwareCalPropertySheet sheet(Node, SocketCaption(*Node), nullptr);
  if (!RunWizard(sheet)) return;

  const ui::WaitCursor wait_cursor;
  dqBoard& board = *Node->Board();
  const std::size_t count = sheet.values().size() / sheet.kValuesPerPage;
  const FieldWriteResult result =
      WriteFieldCalFactors(board.SlotNum(), sheet.values().data(), ranges, count);
  if (result == kFactorsRise) {
    return ShowFailure(kCaption, FieldRisesText(sheet.values().data(), ranges, count).c_str());
  }
  if (result != kFactorsWritten) return ShowFailure(kCaption, ReasonFor(result));
  const dqErrResult& taken = board.UpdateAICalFactors();
  ShowSuccess(kCaption, taken.ErrNo() == 0 ? CompleteText()
                                           : "Calibration Complete...\n\n" +
                                                 NotTakenUpText(taken.ErrMsg(), /*stored=*/true));
}

unsigned dqOldCalPageManager::UlvaskASfwCal(unsigned /*ranges*/[]) {
  using Mode = dqManualSoftwareCalPropertySheet::Mode;
  dqManualSoftwareCalPropertySheet sheet(Node, PlainCaption(*Node), nullptr);
  // The finish page marks the input as calibrated, or not, before the factors are set.
  const ulvask_a::InputState before(*Node->Board());
  // A test switches the compensation off for its readings; a wizard that is cancelled after one
  // leaves the input as it found it.
  if (!RunWizard(sheet)) {
    before.Restore(*Node->Board());
    return 0;
  }
  if (sheet.mode == Mode::kShow) return 0;

  unsigned result = 0;
  if (sheet.mode != Mode::kUpdate) {
    result = Conclude(*Node, ulvask_a::SetFactors(*Node->Board(), ulvask_a::kNoCorrection),
                      "The software calibration coefficients have been reset.\n"
                      "This board will now provide uncompensated data.");
  } else if (const double* readings = sheet.values().data(); readings[0] == readings[1]) {
    // Two voltages apart by most of the range read alike only where the converter is dead.
    ShowFailure(MessageCaption(*Node), kDeadConverterText);
  } else {
    dqPCMUlvaskACalAdjuster adjuster(Node->Board());
    result = Conclude(*Node, adjuster.Adjust(readings), CompleteText());
  }
  if (result == 0) before.Restore(*Node->Board());
  return result;
}

unsigned dqOldCalPageManager::PCMTessokBSfwCal() {
  OutputFactors factors;
  dqDACSoftwareCalPropertySheet sheet(Node, SocketCaption(*Node), factors.size(), nullptr);
  if (!RunWizard(sheet)) return 0;

  dqBoard& board = *Node->Board();
  const bool update = sheet.mode == dqDACSoftwareCalPropertySheet::Mode::kUpdate;
  if (update) {
    for (std::size_t i = 0; i < factors.size(); ++i) factors[i] = sheet.GetFactor(i);
  } else if (const auto factory = FactoryFactors(board)) {
    factors = *factory;
  } else {
    ShowFailure(MessageCaption(*Node), kBoardNotFoundText);
    return 0;
  }
  return Conclude(
      *Node, board.SetAOSfwCalFactors(factors.data(), factors.size()),
      CompleteText(update ? "The calibration coefficients have been updated.\n"
                          : "The factory calibration coefficients have been restored.\n"));
}
