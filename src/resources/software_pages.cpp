/*
 * Builds the pages of the software calibration wizard, and one separate progress dialog. Page
 * fixes the size and caption, while PicturePage and MeasuringPage each add a common layout on top
 * of it. Many texts are created empty, so they show nothing until something fills them in by
 * identifier.
 */
#include "resources/layout.h"
#include "resources/templates.h"

namespace resources {
namespace {

// All wizard pages are of one size. Those with a picture have their texts in a column beside it.
constexpr int kWidth = 250;
constexpr int kHeight = 140;
// The picture ends at x 76 and the dividing line stands at 84, so the column starts clear of both.
// It ends at 94 + 150 = 244, which leaves 6 to the page edge.
constexpr int kColumn = 94;
constexpr int kColumnWidth = 150;

using Controls = std::vector<ControlTemplate>;

ui::DialogTemplate Page(int id, Controls controls) {
  return {id, "Software Calibration", kWidth, kHeight, std::move(controls)};
}

ui::DialogTemplate PicturePage(int id, int picture, Controls controls) {
  controls.push_back(Image(picture, {9, 28, 67, 84}, ui::kSunken));
  controls.push_back({Kind::kLine, kNoId, {84, 6, 1, 128}});
  return Page(id, std::move(controls));
}

ControlTemplate Column(int id, int y, int height) {
  return Text(id, {kColumn, y, kColumnWidth, height});
}

ControlTemplate Radio(int id, int y, std::string text) {
  return {Kind::kRadioButton, id, {kColumn, y, kColumnWidth, 12}, std::move(text)};
}

// Spans the page from 10 to 244, for pages that have no picture.
ControlTemplate Line(int id, int y) { return Text(id, {10, y, 234, 10}); }

// The range and the three numbered lines, then each voltage with its button, then the bar.
ui::DialogTemplate MeasuringPage(int id, std::initializer_list<int> lines,
                                 std::initializer_list<std::pair<int, int>> voltages_and_buttons) {
  // Four lines take the heights 6, 20, 34 and 48, so the first voltage row starts at 62. Three
  // rows put the last button at 100 to 114, above the bar at 124. A fourth row would have its
  // button at 118 and run into the bar.
  Controls controls;
  int y = 6;
  for (const int line : lines) {
    controls.push_back(Line(line, y));
    y += 14;
  }
  for (const auto& [voltage, button] : voltages_and_buttons) {
    controls.push_back(Text(voltage, {24, y + 5, 110, 10}));
    controls.push_back(Button(button, 140, y + 2, "Test"));
    y += 18;
  }
  controls.push_back({Kind::kProgressBar, 1000, {24, 124, 166, 10}});
  return Page(id, std::move(controls));
}

}  // namespace

// An identifier has a meaning only within its page: 1049 is a trackbar on page 170 but a radio
// button on 172 and 177. The first entry, 162, does not go through Page, because it has its own
// caption and a width of 259.
std::vector<ui::DialogTemplate> SoftwarePages() {
  return {
      {162,
       "Auto Cal",
       259,
       140,
       {OkButton(145, 117),
        CancelButton(145, 117),
        {Kind::kProgressBar, 1000, {103, 100, 135, 10}},
        Text(1032, {92, 18, 161, 74}),
        Image(kMeterPicture, {9, 28, 67, 84}, ui::kSunken),
        {Kind::kLine, kNoId, {84, 9, 1, 122}}}},
      PicturePage(168, kDonePicture, {Column(1059, 28, 100)}),
      MeasuringPage(169, {1014, 1043, 1044, 1020}, {{1017, 1040}, {1018, 1041}, {1019, 1046}}),
      Page(170, {Text(1010, {10, 6, 140, 10}),
                 Text(1015, {160, 6, 84, 10}),
                 Line(1043, 22),
                 Line(1044, 36),
                 Text(1020, {10, 50, 234, 20}),
                 Text(1052, {50, 78, 180, 10}, {}, ui::kCentered),
                 Text(kNoId, {14, 94, 32, 10}, "Course"),
                 {Kind::kTrackbar, 1047, {50, 91, 180, 18}},
                 Text(kNoId, {14, 118, 32, 10}, "Fine"),
                 {Kind::kTrackbar, 1049, {50, 115, 180, 18}}}),
      PicturePage(171, kMeterPicture, {Column(1059, 28, 100)}),
      PicturePage(172, kMeterPicture,
                  {Column(1059, 18, 17), Column(1060, 35, 17), Column(1015, 52, 17),
                   Radio(1048, 78, "Calculate New Cal Factors"),
                   Radio(1049, 94, "Display Current Cal Factors"),
                   Radio(1050, 110, "Disable Software Calibration")}),
      MeasuringPage(173, {1059, 1060, 1015, 1016}, {{1017, 1040}, {1063, 1041}}),
      PicturePage(174, kDonePicture, {Column(1059, 28, 100)}),
      PicturePage(177, kMeterPicture,
                  {Column(1059, 18, 40),
                   Radio(1048, 66, "Calculate New Cal Factors"),
                   Radio(1049, 82, "Use Factory Calibration"),
                   Text(1053, {kColumn, 107, 42, 10}, "Channnel"),
                   {Kind::kDropList, 1010, {kColumn + 46, 104, 60, 14}}}),
  };
}

}  // namespace resources
