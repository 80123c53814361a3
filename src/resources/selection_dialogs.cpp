/*
 * Builds the small dialogs that ask one question before a calibration, such as a channel, a range
 * or a type. Question adds OK and Cancel to a finished list of controls, and OneField builds on it
 * for the common case of one label above one field. Dialogs with two fields or with radio buttons
 * pass their controls to Question directly.
 */
#include "resources/layout.h"
#include "resources/templates.h"

namespace resources {
namespace {

// Puts OK and Cancel side by side at the bottom.
ui::DialogTemplate Question(ui::DialogTemplate layout) {
  // The buttons are placed around the middle with a gap of 8 between them. At a width of 133 the
  // half is 66, so OK covers 12 to 62 and Cancel starts at 70. The width must be at least 108, or
  // OK would start left of the dialog. Both end 10 above the bottom edge.
  layout.controls.push_back(OkButton(layout.width / 2 - 54, layout.height - 24));
  layout.controls.push_back(CancelButton(layout.width / 2 + 4, layout.height - 24));
  return layout;
}

// Label and field leave a margin of 14 on either side. The field is a drop list unless the caller
// names another kind, as the external reference does to let a voltage be typed.
ui::DialogTemplate OneField(int id, const char* caption, int width, int height, const char* label,
                            int field, Kind kind = Kind::kDropList) {
  return Question(
      {id,
       caption,
       width,
       height,
       {Text(kNoId, {14, 16, width - 28, 10}, label), {kind, field, {14, 29, width - 28, 13}}}});
}

}  // namespace

// Field identifiers recur between dialogs that ask for the same thing: 1008 is the channel list in
// both 148 and 132, and 1009 the range list in both 134 and 176. They need to be unique only
// within one dialog.
std::vector<ui::DialogTemplate> SelectionDialogs() {
  return {
      OneField(133, "SSH Channel Select", 133, 84, "Channel", 1026),
      OneField(134, "A/D Range Select", 149, 100, "Range", 1009),
      OneField(139, "Current Mode Calibration", 160, 84, "Calibration Type", 1017),
      OneField(140, "Calibration with External Reference", 176, 84,
               "Enter External Reference Voltage", 1018, Kind::kEditBox),
      OneField(141, "DAC Cal Type", 133, 84, "Calibration Type", 1019),
      OneField(144, "Oskel Channel Range", 133, 84, "Channel", 1025),
      OneField(148, "DAC Channel Select", 133, 84, "Channel", 1008),
      Question({132,
                "DAC Channel/Range Select",
                192,
                84,
                {Text(kNoId, {14, 16, 66, 10}, "Channel"),
                 {Kind::kDropList, 1008, {14, 29, 66, 13}},
                 Text(kNoId, {92, 16, 86, 10}, "Range"),
                 {Kind::kDropList, 1010, {92, 29, 86, 13}}}}),
      Question({160,
                "RTD Configuration",
                160,
                103,
                {Text(kNoId, {14, 10, 132, 20},
                      "Choose the type of configuration\n used during this calibration..."),
                 {Kind::kRadioButton, 1027, {24, 38, 120, 11}, "RTD IS Connected"},
                 {Kind::kRadioButton, 1028, {24, 53, 120, 11}, "RTD IS NOT Connected"}}}),
      Question(
          {163,
           "UlvaskA Calibraton Options",
           176,
           96,
           {{Kind::kRadioButton, 1033, {18, 14, 144, 11}, "Calculate new calibration factors."},
            {Kind::kRadioButton, 1034, {18, 30, 144, 11}, "Display current calibration factors."},
            {Kind::kRadioButton, 1035, {18, 46, 144, 11}, "Disable software calibration."}}}),
      Question({176,
                "A/D Range Select",
                206,
                126,
                {Text(1051, {18, 12, 170, 53}),
                 Text(kNoId, {18, 77, 56, 10}, "Select Range"),
                 {Kind::kDropList, 1009, {78, 74, 110, 13}}}}),
  };
}

}  // namespace resources
