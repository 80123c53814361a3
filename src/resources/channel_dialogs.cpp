/*
 * Builds the one dialog in which the channels to calibrate are ticked, with its fixed controls in
 * a table and the eight check boxes added by a loop.
 */
#include "resources/layout.h"
#include "resources/templates.h"

namespace resources {

// Select All and Unselect All share one place, because only one of them is shown at a time.
std::vector<ui::DialogTemplate> ChannelDialogs() {
  ui::DialogTemplate layout{
      216,
      "Channel Selection",
      226,
      188,
      {{Kind::kGroupBox, kNoId, {4, 2, 218, 157}},
       {Kind::kButton, ui::kOk, {38, 163, 47, 14}, "OK", ui::kDefaultButton},
       {Kind::kButton, ui::kCancel, {141, 164, 51, 14}, "Cancel"},
       Text(kNoId, {12, 13, 205, 20},
            "Select the channels to calibrate, complete the connections shown below, then press "
            "OK."),
       Text(1139, {10, 126, 206, 28},
            "Connect the following pins to Cal Output pin 17.\npin XXX ."),
       {Kind::kButton, 1140, {86, 108, 53, 13}, "Select All", ui::kHidden | ui::kDisabled},
       {Kind::kButton, 1142, {86, 108, 53, 13}, "Unselect All"}}};
  // Two columns of four boxes, with identifiers that follow the channel number from 1123 to 1130.
  // Channel 5 falls in the right column, second row, at x 144 and y 60.
  for (int channel = 0; channel < 8; ++channel) {
    layout.controls.push_back({Kind::kCheckBox,
                               1123 + channel,
                               {channel < 4 ? 37 : 144, 44 + 16 * (channel % 4), 48, 10},
                               "Channel " + std::to_string(channel)});
  }
  return {layout};
}

}  // namespace resources
