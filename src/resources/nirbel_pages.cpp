/*
 * Builds four pages for calibrating an output: two for choosing the channel and two with a slider,
 * for offset and gain. The channel pages share their numbered steps through AddChannelSteps, and
 * the slider pages differ only in identifier and in the word for the trim.
 */
#include "resources/layout.h"
#include "resources/templates.h"

namespace resources {
namespace {

// Begins with a space because it is joined to the words "Please select" or "Select".
constexpr char kAllOfThisType[] =
    " the channel to use for calibration. Note that all channels of this type will be calibrated "
    "upon completion.";

// The steps that both channel pages have. The first of them stands at `y` and has this `number`.
void AddChannelSteps(ui::DialogTemplate& page, int y, int number, const std::string& select,
                     const std::string& meter) {
  const std::string lead = " lead of the Digital " + meter + " to XXX (pin# XX).";
  const ControlTemplate steps[] = {
      Text(1107, {20, y, 160, 28}, select + kAllOfThisType),
      Text(1108, {20, y + 31, 200, 19}, "Connect the negaitive" + lead),
      Text(1114, {20, y + 53, 200, 19}, "Connect the positive" + lead),
      Text(1115, {20, y + 75, 200, 19},
           "Open next two pages to adjust the offset and gain, and press 'OK' to complete "
           "calibration."),
  };
  // The channel list stands to the right of the first step, which ends at x 180, and on the same
  // height.
  page.controls.push_back({Kind::kDropList, 1015, {185, y, 34, 12}});
  // Identifiers of the number labels run from 1110 to 1113 on either page, whatever number is
  // printed. With a first number of 2 the labels read "2." to "5.", and each takes its height from
  // the step beside it.
  int number_id = 1110;
  for (const ControlTemplate& step : steps) {
    page.controls.push_back(
        Text(number_id++, {7, step.bounds.y, 11, 10}, std::to_string(number++) + "."));
    page.controls.push_back(step);
  }
}

ControlTemplate Heading() { return Text(1116, {7, 6, 120, 10}, "Channel Selection:"); }

ui::DialogTemplate ChannelPage() {
  ui::DialogTemplate page{214, "DAC Select", 225, 145, {Heading()}};
  AddChannelSteps(page, 26, 1, "Please select", "Voltmeter");
  return page;
}

// The choice between voltage and current is step 1 here, so the shared steps start lower and count
// from 2. The last of them ends at 52 + 75 + 19 = 146, just inside the height of 150.
ui::DialogTemplate TypeAndChannelPage() {
  ui::DialogTemplate page{
      208,
      "DAC Select",
      225,
      150,
      {Heading(),
       Text(1109, {7, 22, 11, 10}, "1."),
       Text(1106, {20, 22, 200, 10}, "Select which outputs you would like to calibrate:"),
       {Kind::kRadioButton, 1088, {30, 35, 80, 11}, "Voltage Outputs"},
       {Kind::kRadioButton, 1089, {120, 35, 80, 11}, "Current Outputs"}}};
  AddChannelSteps(page, 52, 2, "Select", "Voltmeter or Ameter");
  return page;
}

// The trim word goes into the caption, the instruction and the slider label, so it must read well
// in all three.
ui::DialogTemplate SliderPage(int id, const std::string& trim) {
  return {id,
          "DAC " + trim,
          225,
          150,
          {Text(1103, {7, 7, 211, 20},
                "Adjust the " + trim +
                    " Trim until the measured output is equal to the Expected Value displayed "
                    "below."),
           Text(1121, {7, 30, 211, 10}, "Hint: Use the arrow keys for fine adjustments."),
           {Kind::kVoltmeter, 1058, {57, 47, 111, 40}, "Expected Value"},
           Text(1119, {62, 97, 101, 10}, trim + " Trim", ui::kCentered),
           {Kind::kTrackbar, 1118, {17, 109, 191, 20}},
           Text(1122, {62, 132, 101, 10}, "32678", ui::kCentered)}};
}

}  // namespace

std::vector<ui::DialogTemplate> NirbelPages() {
  return {ChannelPage(), TypeAndChannelPage(), SliderPage(210, "Offset"), SliderPage(212, "Gain")};
}

}  // namespace resources
