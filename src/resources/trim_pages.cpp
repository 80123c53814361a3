#include "resources/layout.h"
#include "resources/templates.h"

namespace resources {
namespace {

// The bar is green within two counts of the target.
ControlTemplate BarMeter(ui::Rect bounds) {
  return {.kind = Kind::kBarMeter,
          .id = 1055,
          .bounds = bounds,
          .text = "Current Reading",
          .low_limit = -2,
          .high_limit = 2};
}

ControlTemplate Frame(ui::Rect bounds) { return {Kind::kFrame3d, 1056, bounds}; }

ControlTemplate Display(ui::Rect bounds, const char* caption, const char* units) {
  return {.kind = Kind::kVoltmeter, .id = 1058, .bounds = bounds, .text = caption, .units = units};
}

ControlTemplate ExpectedVolts(int x, int y) {
  return Display({x, y, 110, 38}, "Expected Value", "Volts");
}

// The three reference pages differ in which lead's line may run over two.
ui::DialogTemplate ReferencePage(ui::DialogTemplate layout, int plus_height, int minus_height) {
  const int width = layout.width - 16;
  const int minus_top = 12 + plus_height;
  const int adjust_top = minus_top + minus_height;
  layout.controls.insert(layout.controls.begin(),
                         {Text(1014, {10, 1, width, 10}, "Board Range: ", ui::kHidden),
                          Text(1016, {10, 12, width, plus_height}, "DVM Positive lead"),
                          Text(1017, {10, minus_top, width, minus_height}, "DVM Negative lead"),
                          Text(1018, {10, adjust_top, width, 12}, "Adjust To"),
                          ExpectedVolts((layout.width - 110) / 2, layout.height - 46)});
  return layout;
}

// The first five lines of both BrunokR pages.
ui::DialogTemplate BrunokRPage(ui::DialogTemplate layout, ui::Rect line) {
  constexpr std::pair<int, const char*> kLines[] = {
      {1014, "Board Range: "},
      {1015, "1. Set the Gain Selction Switch (S1) for Bipolar 1.25V"},
      {1016, "2. Connect Gnd to pin 19. (short 19 to 37)"},
      {1018, "3. Adjust flashing trim pot for 0 counts."},
      {1017, ""},
  };
  auto place = layout.controls.begin();
  for (const auto& [id, text] : kLines) {
    place = layout.controls.insert(place, Text(id, line, text)) + 1;
    line.y += 16;
  }
  return layout;
}

}  // namespace

std::vector<ui::DialogTemplate> TrimPages() {
  return {
      {136,
       "Old A/D Cal",
       213,
       118,
       {Text(1014, {12, 8, 174, 12}, "Board Range: "),
        Text(1015, {12, 20, 174, 12}, "1. Apply 0.0000 Volts to pin 37"),
        Text(1016, {12, 34, 174, 12}, "2. Connect Gnd to pin 19. (short 19 to 37)"),
        Text(1018, {12, 48, 174, 12}, "3. Adjust flashing trim pot for 0 counts."),
        Frame({11, 64, 189, 44}), BarMeter({16, 69, 180, 35})}},
      {142,
       "DAC Current Cal",
       248,
       134,
       {Text(1014, {10, 5, 110, 11}, "Board Range: "), Text(1015, {128, 5, 110, 11}, "DAC Chan:"),
        Text(1021, {10, 21, 228, 11}, "AM Positive lead"),
        Text(1022, {10, 34, 228, 11}, "AM Negative lead"),
        Text(1020, {10, 47, 228, 11}, "PSNegative lead"),
        Text(1018, {10, 60, 228, 11}, "Adjust To"),
        Text(1019, {10, 72, 228, 11}, "Output Code", ui::kHidden),
        Image(kCurrentLoopPicture, {20, 85, 110, 40}),
        Text(1023, {140, 100, 98, 11}, "Vs = 12 to 24Vdc.")}},
      {147,
       "Oskel Iexc Cal",
       253,
       108,
       {Text(1014, {8, 9, 216, 12}, "Board Range: "), Text(1060, {8, 27, 215, 12}, "Text 1"),
        Text(1015, {8, 44, 215, 12}, "Text 2"), Text(1016, {8, 61, 215, 12}, "Text 3"),
        Text(1017, {8, 78, 215, 12}, "Text 4")}},
      {178,
       "Fendril-V Cal",
       212,
       129,
       {Text(1057, {9, 7, 188, 12}, "Step 1"),
        Text(1059, {9, 20, 188, 12}, "Step 2"),
        Text(1060, {9, 34, 188, 12}, "Step 3"),
        Text(1061, {9, 48, 188, 12}, "Step 4"),
        Frame({10, 63, 192, 60}),
        Display({22, 74, 122, 39}, "Current Reading", " deg C"),
        {Kind::kLed, 1062, {153, 73, 14, 15}},
        {Kind::kLed, 1063, {153, 87, 14, 15}},
        {Kind::kLed, 1064, {153, 100, 14, 15}},
        Text(kNoId, {170, 76, 24, 9}, "High"),
        Text(kNoId, {170, 90, 24, 9}, "Cal"),
        Text(kNoId, {170, 104, 24, 9}, "Low")}},
      {180,
       "Oskel Cal",
       257,
       117,
       {Text(1014, {7, 6, 180, 12}, "Board Range: "), Text(1015, {7, 20, 249, 12}, "Apply Pin"),
        Text(1016, {7, 34, 249, 12}, "Gnd Pin"), Text(1018, {7, 48, 249, 12}, "Adjust To"),
        Frame({27, 64, 189, 44}), BarMeter({31, 69, 180, 35})}},
      {181,
       "CJC Cal",
       215,
       118,
       {Text(1018, {13, 7, 180, 9}, "Adjust To"),
        Text(1019, {13, 20, 180, 9}, "Adjust To 2"),
        Text(1020, {13, 30, 180, 9}, "Adjust To 3"),
        Frame({16, 47, 182, 60}),
        Display({32, 58, 77, 40}, "Current Reading", ""),
        {Kind::kRadioButton, 1025, {129, 67, 36, 10}, "Deg C"},
        {Kind::kRadioButton, 1024, {129, 82, 35, 10}, "Deg F"}}},
      {186,
       "DAC Cal",
       248,
       121,
       {Text(1014, {10, 7, 110, 11}, "Board Range: "), Text(1015, {128, 7, 110, 11}, "DAC Chan:"),
        Text(1016, {10, 24, 232, 11}, "DVM Positive lead"),
        Text(1017, {10, 38, 232, 11}, "DVM Negative lead"),
        Text(1018, {10, 52, 232, 20}, "Adjust To"), ExpectedVolts(69, 76)}},
      ReferencePage({187, "VRef Cal", 253, 108}, 15, 15),
      ReferencePage({188, "VExc Cal", 264, 130, {Image(kJumperPicture, {204, 12, 40, 16})}}, 24,
                    15),
      ReferencePage({191, "VRef Cal", 255, 114}, 15, 24),
      BrunokRPage({198,
                   "Brunok R A/D Cal",
                   251,
                   172,
                   {Text(1063, {13, 84, 224, 11}), Frame({29, 114, 189, 44}),
                    BarMeter({34, 119, 180, 35})}},
                  {13, 4, 224, 11}),
      BrunokRPage({200, "Brunok R A/D Cal", 247, 126}, {10, 10, 224, 8}),
  };
}

}  // namespace resources
