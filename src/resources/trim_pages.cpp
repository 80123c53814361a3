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
        {Kind::kFrame3d, 1056, {11, 64, 189, 44}},
        BarMeter({16, 69, 180, 35})}},
  };
}

}  // namespace resources
