/*
 * Builds three dialogs that follow an automatic calibration and one that asks for a sampling
 * frequency. The three share the picture and use the same identifiers for the bar and the two
 * texts, 1000, 1032 and 1033, so the same code can address any of them. They differ in size, and
 * the one for Hobrin also has a box for the last calibration.
 */
#include "resources/layout.h"
#include "resources/templates.h"

namespace resources {

// OK and Cancel share one place, because only one of them is shown at a time.
std::vector<ui::DialogTemplate> ProgressDialogs() {
  // One picture for the three progress dialogs; the frequency dialog has none.
  const ControlTemplate picture = Image(kMeterPicture, {9, 34, 67, 84}, ui::kSunken);
  // In the frequency dialog OK and Cancel do not share a place: they stand side by side at x 33
  // and 101, since the user may choose either.
  return {
      {166,
       "Automatic PCI Calibraton",
       259,
       154,
       {OkButton(150, 131),
        CancelButton(150, 131),
        {Kind::kProgressBar, 1000, {108, 117, 135, 10}},
        Text(1032, {92, 10, 161, 74}, "Auto Cal 1"),
        Text(1033, {91, 89, 161, 24}, "Auto Cal 2"),
        picture,
        {Kind::kLine, kNoId, {84, 9, 1, 136}}}},
      {196,
       "Calibration Frequency",
       186,
       78,
       {Text(1065, {7, 7, 172, 25},
             "For optimum calibration, please select the frequency closest to your expected "
             "aggregate sampling rate."),
        {Kind::kDropList, 1064, {26, 36, 136, 13}},
        OkButton(33, 57),
        CancelButton(101, 57)}},
      {207,
       "Automatic PCI Calibraton",
       286,
       159,
       {OkButton(150, 137),
        CancelButton(150, 137),
        {Kind::kProgressBar, 1000, {107, 122, 135, 10}},
        Text(1032, {92, 10, 184, 79}, "Auto Cal 1"),
        Text(1033, {91, 95, 184, 25}, "Auto Cal 2"),
        picture,
        {Kind::kLine, kNoId, {84, 11, 1, 139}}}},
      {217,
       "Automatic Hobrin Calibraton",
       259,
       154,
       {OkButton(150, 131),
        CancelButton(150, 131),
        {Kind::kProgressBar, 1000, {108, 117, 135, 10}},
        Text(1032, {91, 42, 161, 43}, "Auto Cal 1"),
        Text(1033, {91, 89, 161, 24}, "Auto Cal 2"),
        {Kind::kGroupBox, kNoId, {90, 5, 161, 28}, "Last Calibrated"},
        Text(1141, {96, 17, 150, 11}, "Loading ....."),
        picture,
        {Kind::kLine, kNoId, {84, 9, 1, 136}}}},
  };
}

}  // namespace resources
