#include "usb_net_auto/channel_cal/channel_dialogs.h"

#include <algorithm>

#include "framework/bold_font.h"
#include "resources/templates.h"
#include "usb_net_auto/channel_cal/board_types.h"
#include "usb_net_auto/channel_cal/twelve_bit_inputs.h"

namespace {

constexpr int kFirstBox = 1123;
constexpr int kWiringLine = 1139;
constexpr int kSelectAll = 1140;
constexpr int kUnselectAll = 1142;
constexpr ui::Font kWiringFont{"MS Sans Serif", 9, 700};

constexpr unsigned kOwnInput[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
// The first four boxes stand for a differential channel as well.
constexpr unsigned kOwnInputAndPair[] = {0x03, 0x0E, 0x34, 0xC8, 0x10, 0x20, 0x40, 0x80};

constexpr int kHobrinQ[] = {board_type::kHobrinQ};
constexpr int kNumberedTerminals[] = {board_type::kHobrinM, board_type::kHobrinK[0], 161,
                                      board_type::kHobrinK[1]};

constexpr ChannelDialog::Wiring kToCalOutput[] = {
    {kHobrinQ, kOwnInput, [](int input) { return std::to_string(2 * input + 1); },
     "  to the CAL output (pin 17)."},
};

constexpr ChannelDialog::Wiring kToGround[] = {
    {board_type::kOlderUsb, kOwnInputAndPair,
     [](int input) { return "CH" + std::to_string(input); }, " to one or more GND pins."},
    {kNumberedTerminals, kOwnInputAndPair,
     [](int input) { return std::to_string(twelve_bit::PinOf(input)); },
     " to one or more ground pins (pins: 3 6 9 12 15)."},
};

}  // namespace

ChannelDialog::ChannelDialog(int template_id, int channel_count, int board_type, ui::Window* parent,
                             std::span<const Wiring> wirings)
    : ui::Dialog(resources::Template(template_id), parent), channel_count_(channel_count) {
  for (const Wiring& wiring : wirings) {
    if (std::ranges::count(wiring.board_types, board_type) > 0) wiring_ = &wiring;
  }
}

int ChannelDialog::ChooseFor(ChannelEngine& engine) {
  const int result = DoModal();
  engine.SetChannelMask(GetChannelMask());
  return result;
}

bool ChannelDialog::OnInitDialog() {
  ui::Dialog::OnInitDialog();
  SetBoldFont(*this, {kWiringLine}, kWiringFont);
  OnSelectAll();
  return false;
}

void ChannelDialog::OnClicked(int id) {
  if (id == kSelectAll) {
    OnSelectAll();
  } else if (id == kUnselectAll) {
    OnUnselectAll();
  } else {
    Refresh();
  }
}

void ChannelDialog::CheckAll(bool checked) {
  for (int box = 0; box < channel_count_; ++box) Item(kFirstBox + box).SetChecked(checked);
  for (const int button : {kSelectAll, kUnselectAll}) {
    const bool offered = (button == kUnselectAll) == checked;
    Item(button).Show(offered);
    Item(button).Enable(offered);
  }
  Refresh();
}

void ChannelDialog::Refresh() {
  mask_ = 0;
  for (int box = 0; box < channel_count_; ++box) mask_ |= Item(kFirstBox + box).Checked() << box;
  UpdateText();
}

void ChannelDialog::UpdateText() {
  Item(kWiringLine).SetText(mask_ != 0 ? Instruction() : "No Channel is selected. ");
  Item(ui::kOk).Enable(mask_ != 0);
}

std::string ChannelDialog::Instruction() const {
  if (wiring_ == nullptr) return "";
  unsigned inputs = 0;
  for (int box = 0; box < channel_count_; ++box) {
    if ((mask_ >> box & 1) != 0) inputs |= wiring_->inputs_of_box[box];
  }
  std::string list;
  for (int input = 0; input < channel_count_; ++input) {
    if ((inputs >> input & 1) != 0) list += (list.empty() ? "" : ", ") + wiring_->terminal(input);
  }
  return "Connect pins: " + list + wiring_->destination;
}

dqHobrinChanSelDlg::dqHobrinChanSelDlg(int template_id, int channel_count, int board_type,
                                       ui::Window* parent)
    : ChannelDialog(template_id, channel_count, board_type, parent, kToCalOutput) {}

dqUSBChanSelDlg::dqUSBChanSelDlg(int template_id, int channel_count, int board_type,
                                 ui::Window* parent)
    : ChannelDialog(template_id, channel_count, board_type, parent, kToGround) {}
