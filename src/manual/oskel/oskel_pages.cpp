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

bool dqOskelX25PropertyPage::OnKillActive() {
  const int gain = ChannelItem(*Node, 0, dq::kItemChannelGain);
  if (gain != 1) {
    ShowMessage(sys::Format("Switch Ch 0 gain back to %d.", gain), "Ch 0 Gain Setting",
                ui::Buttons::kOk, ui::Icon::kExclamation);
  }
  return dqOskelCalPropertyPage::OnKillActive();
}

bool dqRTDIAOffsetCalPropertyPage::OnSetActive() {
  saved_wiring_ = ConfigItem(*Node->Parent(), dq::kItemChannelWiring, kFirstRtdChannel,
                             dq::kExpansionChannelInfo);
  saved_gain_select_ = ExpansionItem(*Node, dq::kItemGainSelect);
  entered_ = true;
  if (saved_gain_select_ == kGainSelectOn) {
    SetItem(dq::kItemGainSelect, kGainSelectOff);
    ShowMessage("Set S2 1-7 gain select to OFF (Gain=1).");
    gain_switched_ = true;
  }
  if (saved_wiring_ == kThreeWire) {
    SetItem(dq::kItemChannelWiring, kFourWire);
    ShowMessage("Set channel 0 configuration switch to 4-wire.");
    wiring_switched_ = true;
  }
  return dqOskelCalPropertyPage::OnSetActive();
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

void dqRTDIAOffsetCalPropertyPage::SetItem(int item, int value) const {
  dqSetConfig(dq::kExpansionInfo, Node->Parent()->BoardNumber(), 0, item, value);
}

void dqRTDIAOffsetCalPropertyPage::SwitchBack() {
  if (!std::exchange(entered_, false)) return;
  if (gain_switched_) {
    ShowMessage(sys::Format("Set S2 1-7 gain select back to %d.", saved_gain_select_));
    SetItem(dq::kItemGainSelect, saved_gain_select_);
  }
  if (wiring_switched_) {
    ShowMessage("Set channel configuration back to 3-wire.");
    SetItem(dq::kItemChannelWiring, saved_wiring_);
  }
}
