// The page managers' operations that run the selection dialogs.

#include "device_interface/board.h"
#include "framework/configuration.h"
#include "framework/page_manager.h"
#include "manual/dialogs/selection_dialogs.h"

namespace {

constexpr int kRangeTemplate = 134;
constexpr int kRangeMessageTemplate = 176;
constexpr unsigned kSampleAndHoldChannels = 16;

// Runs a dialog and returns 1 on OK, else 0. The value is written only on OK, so a Cancel leaves
// the caller's variable as it was. The forwarding reference accepts a dialog built in the call
// itself, which lives until the call is over.
template <class Dialog, class Value>
int Ask(Dialog&& dialog, Value& value) {
  if (dialog.DoModal() != ui::kOk) return 0;
  value = dialog.result();
  return 1;
}

// An expansion board is configured through the board that it hangs on.
const dqComponentNode* RangeNode(const dqComponentNode* node) {
  // Having an Oskel marks the expansion board; any other node answers for itself.
  return node->Oskel() != nullptr ? node->Parent() : node;
}

}  // namespace

int dqCalPageManager::GetVExtern(float& volts) { return Ask(dqVExternDlg(nullptr), volts); }

int dqCalPageManager::DACCalType(unsigned& type) { return Ask(dqDACCalTypeDlg(nullptr), type); }

int dqOldCalPageManager::SetDACChannel(unsigned& chan) {
  return Ask(dqDACChanDlg(Node->Board()->AONumChans(), nullptr), chan);
}

int dqOldCalPageManager::SetDACChanRange(unsigned& chan, unsigned& range) {
  // Ask handles a single result, so this dialog with two is run by hand under the same rule:
  // nothing is written unless the user confirms.
  dqDACChanRangeDlg dialog(Node, Node->Board()->AONumChans(), nullptr);
  if (dialog.DoModal() != ui::kOk) return 0;
  chan = dialog.channel();
  range = dialog.range();
  return 1;
}

// The range dialog offers what the board's polarity setting allows: without it, no dialog.
int dqOldCalPageManager::SetADRange(unsigned& range) {
  // An unreadable setting returns 0, just like a Cancel, so callers need only one test. The
  // setting is passed on, which spares the dialog a second read.
  const auto setting = ConfigItem(*RangeNode(Node), dq::kItemADRange);
  return setting ? Ask(dqADRangeDlg(kRangeTemplate, RangeNode(Node), *setting, nullptr), range) : 0;
}

int dqOldCalPageManager::SetADPolarity(unsigned& range) {
  return Ask(dqADRangeDlg2(kRangeTemplate, RangeNode(Node), nullptr), range);
}

int dqOldCalPageManager::SetADRangeMsg(std::string& message, unsigned& range) {
  const auto setting = ConfigItem(*RangeNode(Node), dq::kItemADRange);
  if (!setting) return 0;
  // The dialog takes its own copy of the message, so the caller's string is not changed.
  return Ask(dqADRangeMsgDlg(message, kRangeMessageTemplate, RangeNode(Node), *setting, nullptr),
             range);
}

int dqOldCalPageManager::SetCurrentRef(unsigned& choice) {
  return Ask(dqInputSourceDlg(nullptr), choice);
}

int dqOldCalPageManager::SetOskelRange(unsigned& choice) {
  return Ask(dqOskelChanDlg(nullptr), choice);
}

int dqOldCalPageManager::SetSSHChannel(unsigned& chan) {
  // The fitted channels are looked up on this node itself, not on the parent that RangeNode may
  // choose.
  return Ask(dqSSHChanDlg(Node, kSampleAndHoldChannels, nullptr), chan);
}

int dqOldCalPageManager::SelectRTDConfig(int& choice) {
  // The return value and the choice are separate answers: a return of 1 with a choice of 0 means
  // that the user confirmed that no RTD is connected.
  return Ask(dqRTDConfigDlg(nullptr), choice);
}

int dqOldCalPageManager::SelectCalOptions(unsigned& choice) {
  return Ask(dqUlvaskACalOptsDlg(nullptr), choice);
}
