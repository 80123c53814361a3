/*
 * Builds two dialogs that run a calibration and show its progress. Both take the same picture,
 * line, button and bar, and the second adds a cancel button and two check boxes for the kinds of
 * channel.
 */
#include "resources/layout.h"
#include "resources/templates.h"

namespace resources {

// Calibrate and Cancel Calibration share one place, because only one of them is shown at a time.
std::vector<ui::DialogTemplate> DeviceRunDialogs() {
  const ControlTemplate picture = Image(kMeterPicture, {7, 19, 67, 84}, ui::kSunken);
  const ControlTemplate line{Kind::kLine, kNoId, {81, 7, 1, 107}};
  // The second dialog reuses these bounds for its hidden Cancel Calibration button, so moving this
  // one moves both.
  const ControlTemplate calibrate{Kind::kButton, 1136, {90, 100, 76, 14}, "Calibrate"};
  const ControlTemplate progress{Kind::kProgressBar, 1000, {90, 78, 138, 10}};
  return {
      {220,
       "Calibration",
       235,
       122,
       {calibrate, OkButton(178, 100), Text(1138, {90, 40, 138, 32}), progress, picture, line}},
      {222,
       "Calibration",
       235,
       121,
       {calibrate,
        {Kind::kButton, 1137, calibrate.bounds, "Cancel Calibration", ui::kHidden},
        OkButton(178, 100),
        {Kind::kCheckBox, 1144, {90, 15, 138, 10}, "Temperature Channels"},
        {Kind::kCheckBox, 1145, {90, 31, 138, 10}, "Voltage Channels"},
        Text(1138, {90, 53, 138, 20}),
        progress,
        picture,
        line}},
  };
}

}  // namespace resources
