#pragma once

#include <string>
#include <vector>

#include "platform/ui/drawing.h"

namespace ui {

// Identifiers of the standard buttons, which are also the results of dialogs and message boxes.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kWizardBack = 0x3023;
constexpr int kWizardNext = 0x3024;
constexpr int kWizardFinish = 0x3025;
constexpr int kNoId = -1;

enum class Kind {
  kText,  // Plain text, wrapped at words, from the top left.
  kPicture,
  kLine,  // Sunken; upright when it is higher than wide.
  kGroupBox,
  kButton,
  kRadioButton,  // Radio buttons that follow each other in a template are one group.
  kCheckBox,
  kEditBox,
  kDropList,
  kProgressBar,
  kTrackbar,
  // The hosted display controls.
  kFrame3d,
  kBarMeter,
  kVoltmeter,
  kLed,
};

enum Style : unsigned {
  kHidden = 1 << 0,
  kDisabled = 1 << 1,
  kDefaultButton = 1 << 2,  // Takes Enter. Without one, OK does.
  kSunken = 1 << 3,
  kCentered = 1 << 4,
};

struct ControlTemplate {
  Kind kind = Kind::kText;
  int id = kNoId;
  Rect bounds = {};       // In dialog units.
  std::string text = {};  // Of a display control: its caption.
  unsigned style = 0;
  const Bitmap* picture = nullptr;  // Centred in the bounds.
  std::string units = {};           // Of a voltmeter.
  float low_limit = 0;              // The accepted band of a bar meter or a voltmeter.
  float high_limit = 0;
};

// A dialog unit is a quarter of the bold dialog font's average character width, and an eighth of
// its padded line height: about 2 pixels by 1.9. Controls take the focus in the order of the list.
struct DialogTemplate {
  int id = 0;
  std::string caption = {};
  int width = 0;
  int height = 0;
  std::vector<ControlTemplate> controls = {};
  double stretch = 1.0;  // Widens the whole layout, for a dialog whose texts run long.
};

}  // namespace ui
