#include "manual/oskel/oskel_pages.h"

#include <utility>

#include "framework/page_manager.h"
#include "manual/parent_board.h"
#include "platform/system/text.h"

namespace {

constexpr int kTemplate = 180;

constexpr int kGainSelectOff = 1;
constexpr int kGainSelectOn = 7;
constexpr int kFirstRtdChannel = 16;

// Where the device library starts to number the channels behind the parent's input 0.
int ChannelBase(int max_parent_channel, int mux_channel) {
  if (max_parent_channel <= 16) return 16;
  return mux_channel > 16 ? -320 : max_parent_channel;
}

}  // namespace

void dqOldCalPageManager::AddOskelPage(Title title, Lines lines, unsigned bank, unsigned range,
                                       int target, unsigned channel, unsigned scale,
                                       unsigned samples) {
  Add<dqOskelCalPropertyPage>(kTemplate, bank, range, title, lines, target, channel, scale,
                              samples);
}

void dqOldCalPageManager::AddOskelx25GainPage(Title title, Lines lines, unsigned bank,
                                              unsigned range, int target, unsigned channel,
                                              unsigned scale, unsigned samples) {
  Add<dqOskelX25PropertyPage>(kTemplate, bank, range, title, lines, target, channel, scale,
                              samples);
}

void dqOldCalPageManager::AddRTDIAPage(Title title, Lines lines, unsigned bank, unsigned range,
                                       int target, unsigned channel, unsigned scale,
                                       unsigned samples) {
  Add<dqRTDIAOffsetCalPropertyPage>(kTemplate, bank, range, title, lines, target, channel, scale,
                                    samples);
}

void dqOldCalPageManager::AddOskelIexcPage(Title title, Lines lines) {
  Add<dqOskelIexcCalPropertyPage>(147, title, lines);
}

dqOskelCalPropertyPage::dqOskelCalPropertyPage(const dqComponentNode* node, int template_id,
                                               unsigned bank, unsigned range, const char* title,
                                               const char* const* lines, int target,
                                               unsigned expansion_channel, unsigned scale,
                                               unsigned samples)
    : dqADCalPropertyPage(node, template_id, range, title, lines, target, scale, samples),
      expansion_channel_(expansion_channel),
      bank_(bank) {}

void dqOskelCalPropertyPage::UpdateReading() {
  const dqOskel& expansion = *Node->Oskel();
  const int mux = bank_ != 0 ? expansion.MuxADChan2() : expansion.MuxADChan();
  ReadAndShow(expansion_channel_ + dqOskel::kBankSize * mux +
              ChannelBase(expansion.MaxADChan(), mux));
}

// Without the gain the user cannot be reminded, and the sheet ends.
bool dqOskelX25PropertyPage::OnKillActive() {
  int error = dq::kNoError;
  const auto gain = ChannelItem(*Node, 0, dq::kItemChannelGain, error);
  if (!gain) {
    GiveUp(DeviceMessage(error));
  } else if (*gain != 1) {
    ShowMessage(sys::Format("Switch Ch 0 gain back to %d.", *gain), "Ch 0 Gain Setting",
                ui::Buttons::kOk, ui::Icon::kExclamation);
  }
  return dqOskelCalPropertyPage::OnKillActive();
}

bool dqRTDIAOffsetCalPropertyPage::OnSetActive() {
  SwitchForTrim();
  return dqOskelCalPropertyPage::OnSetActive();
}

// A setting that cannot be read or written ends the sheet; what was switched already is switched
// back as the sheet is cancelled.
void dqRTDIAOffsetCalPropertyPage::SwitchForTrim() {
  int error = dq::kNoError;
  const auto wiring = ReadConfigItem(*Node->Parent(), dq::kItemChannelWiring, kFirstRtdChannel,
                                     dq::kExpansionChannelInfo, error);
  const auto gain_select = wiring ? ExpansionItem(*Node, dq::kItemGainSelect, error) : std::nullopt;
  if (!gain_select) return GiveUp(DeviceMessage(error));
  saved_wiring_ = *wiring;
  saved_gain_select_ = *gain_select;
  entered_ = true;
  if (saved_gain_select_ == kGainSelectOn) {
    if (!SetItem(dq::kItemGainSelect, kGainSelectOff)) return;
    ShowMessage("Set S2 1-7 gain select to OFF (Gain=1).");
    gain_switched_ = true;
  }
  if (saved_wiring_ == kThreeWire) {
    if (!SetItem(dq::kItemChannelWiring, kFourWire)) return;
    ShowMessage("Set channel 0 configuration switch to 4-wire.");
    wiring_switched_ = true;
  }
}

bool dqRTDIAOffsetCalPropertyPage::OnKillActive() {
  SwitchBack();
  return dqOskelCalPropertyPage::OnKillActive();
}

// Cancel does not leave the active page, and it reaches the pages left earlier too.
void dqRTDIAOffsetCalPropertyPage::OnCancel() {
  dqOskelCalPropertyPage::OnCancel();
  SwitchBack();
}

bool dqRTDIAOffsetCalPropertyPage::SetItem(int item, int value) {
  const int error = dqSetConfig(dq::kExpansionInfo, Node->Parent()->BoardNumber(), 0, item, value);
  if (error != dq::kNoError) GiveUp(DeviceMessage(error));
  return error == dq::kNoError;
}

void dqRTDIAOffsetCalPropertyPage::SwitchBack() {
  if (!std::exchange(entered_, false)) return;
  if (std::exchange(gain_switched_, false)) {
    ShowMessage(sys::Format("Set S2 1-7 gain select back to %d.", saved_gain_select_));
    SetItem(dq::kItemGainSelect, saved_gain_select_);
  }
  if (std::exchange(wiring_switched_, false)) {
    ShowMessage("Set channel configuration back to 3-wire.");
    SetItem(dq::kItemChannelWiring, saved_wiring_);
  }
}
