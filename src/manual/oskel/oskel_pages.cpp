/*
 * Sets up and runs the trim pages of the expansion boards. The page manager's functions pass the
 * settings on, and dqOskelCalPropertyPage turns an expansion channel into the number under which
 * the parent board reads it, leaving the averaging and the meter to its base class. The x2.5 page
 * adds a reminder on leaving. The RTD page changes two configuration settings on entry and records
 * which writes succeeded, so that leaving or Cancel undoes just those, and does so once.
 */
#include "manual/oskel/oskel_pages.h"

#include <utility>

#include "framework/page_manager.h"
#include "framework/result_texts.h"
#include "manual/parent_board.h"
#include "platform/system/text.h"

namespace {

constexpr int kTemplate = 180;

constexpr int kGainSelectOff = 1;
constexpr int kGainSelectOn = 7;
constexpr int kFirstRtdChannel = 16;

// Where the device library starts to number the channels behind the parent's input 0.
int ChannelBase(int max_parent_channel, int mux_channel) {
  // A parent maximum of 64 gives 64 for multiplexer channel 3 and -320 for channel 20. The caller
  // adds the result in unsigned arithmetic, so the negative base wraps, and the sum comes out
  // right as long as the other terms reach 320.
  if (max_parent_channel <= 16) return 16;
  return mux_channel > 16 ? -320 : max_parent_channel;
}

}  // namespace

void dqOldCalPageManager::AddOskelPage(Title title, Lines lines, unsigned bank, unsigned range,
                                       int target, unsigned channel, unsigned scale,
                                       unsigned samples) {
  // Bank and range are both unsigned and stand side by side, so swapping them would still compile.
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
  // The node must have an expansion part, as the pointer is followed unchecked. The multiplexer
  // channel is looked up at each reading, and the base class's channel_ plays no part.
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
    GiveUp(NotPutBackText(DeviceMessage(error), "Channel 0's gain",
                          "its switch stays at a gain of 1 until it is set back by hand"));
  } else if (*gain != 1) {
    // A configured gain of 1 needs no reminder, since the switch is already there. A gain of 2
    // gives "Switch Ch 0 gain back to 2."
    ShowMessage(sys::Format("Switch Ch 0 gain back to %d.", *gain), "Ch 0 Gain Setting",
                ui::Buttons::kOk, ui::Icon::kExclamation);
  }
  return dqOskelCalPropertyPage::OnKillActive();
}

bool dqRTDIAOffsetCalPropertyPage::OnSetActive() {
  // The base class's OnSetActive still runs after SwitchForTrim has given up, and its result is
  // the one returned.
  SwitchForTrim();
  return dqOskelCalPropertyPage::OnSetActive();
}

// A setting that cannot be read or written ends the sheet; what was switched already is switched
// back as the sheet is cancelled.
void dqRTDIAOffsetCalPropertyPage::SwitchForTrim() {
  int error = dq::kNoError;
  const auto wiring = ReadConfigItem(*Node->Parent(), dq::kItemChannelWiring, kFirstRtdChannel,
                                     dq::kExpansionChannelInfo, error);
  // The gain select is read only once the wiring is known, so `error` still holds the code of
  // whichever read failed. Until both succeed nothing is saved or written, and entered_ stays
  // false.
  const auto gain_select = wiring ? ExpansionItem(*Node, dq::kItemGainSelect, error) : std::nullopt;
  if (!gain_select) return GiveUp(DeviceMessage(error));
  saved_wiring_ = *wiring;
  saved_gain_select_ = *gain_select;
  // Set before the first write: if the second write is refused, SwitchBack must still be able to
  // undo the first.
  entered_ = true;
  if (saved_gain_select_ == kGainSelectOn) {
    // A refused write returns before gain_switched_ is set, so it is not undone later. A gain
    // select other than kGainSelectOn is left alone.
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
  // A page that was never entered, or was already left, has entered_ false, so this call changes
  // nothing there.
  dqOskelCalPropertyPage::OnCancel();
  SwitchBack();
}

bool dqRTDIAOffsetCalPropertyPage::SetItem(int item, int value, const char* setting,
                                           const char* stays) {
  // The write is addressed by the parent's board number, not by one of the expansion's own.
  const int error = dqSetConfig(dq::kExpansionInfo, Node->Parent()->BoardNumber(), 0, item, value);
  if (error == dq::kNoError) return true;
  // SwitchForTrim passes no name and gets the library's message alone. SwitchBack passes one,
  // because the user must then learn which setting was left changed.
  if (setting == nullptr) {
    GiveUp(DeviceMessage(error));
  } else {
    const std::string what = sys::Format("The %s in the parent board's configuration", setting);
    const std::string left = sys::Format("it stays %s, whatever the switch is set to", stays);
    GiveUp(NotPutBackText(DeviceMessage(error), what, left));
  }
  return false;
}

// Each setting is put back even where the other could not be.
void dqRTDIAOffsetCalPropertyPage::SwitchBack() {
  // The flags are cleared before the messages and writes. A failed write cancels the sheet, which
  // can lead back here through OnCancel, and that second call must not repeat the work.
  if (!std::exchange(entered_, false)) return;
  if (std::exchange(gain_switched_, false)) {
    // gain_switched_ is set only where the saved value was kGainSelectOn, so the message always
    // says 7.
    ShowMessage(sys::Format("Set S2 1-7 gain select back to %d.", saved_gain_select_));
    SetItem(dq::kItemGainSelect, saved_gain_select_, "S2 1-7 gain select", "OFF (Gain=1)");
  }
  if (std::exchange(wiring_switched_, false)) {
    ShowMessage("Set channel configuration back to 3-wire.");
    SetItem(dq::kItemChannelWiring, saved_wiring_, "channel 0 wiring", "4-wire");
  }
}
