/*
 * Puts together the calibration wizards and dialogs of several boards and runs them. A wizard
 * method formats its texts, adds the pages one after another through Pages() and starts the wizard
 * only then, so a return before that point shows no wizard. The order of the Add calls fixes the
 * page numbers, which pages use to jump and to file their readings. Where the device library holds
 * the factors, a result of kFactorsChanged sets a flag that UpdateConfig hands to the host. The
 * two field calibrations open a modal dialog instead.
 */
#include "manual/software/software_methods.h"

#include <array>
#include <string>
#include <vector>

#include "framework/page_manager.h"
#include "manual/pcmcia/field_cal_page.h"
#include "manual/software/ulvask_a_factors.h"
#include "platform/system/text.h"
#include "platform/ui/message_box.h"

namespace {

using sys::Format;

constexpr unsigned kSamples = 100;
constexpr unsigned kScale = 1;
// Passed to finish pages that go by the choice kept in the sheet and not by this argument.
constexpr unsigned kNoMode = ~0U;
constexpr char kApplyLine[] = "3. Apply each of the following Voltages and press Test.";
constexpr char kMeasurementsDoneLine[] = "All calibration measurements\nare complete...\n\n";

// The ranges of the wizards' inputs, each half as wide as the one before.
using InputRanges = std::array<unsigned, 4>;
// Widest first, because the loop that adds the three-voltage pages halves its voltage from one
// entry to the next.
constexpr InputRanges kInputRanges = {dq::kBip10Volts, dq::kBip5Volts, dq::kBip2_5Volts,
                                      dq::kBip1_25Volts};

// Instruction lines in the form that the page manager takes, for the length of one call.
class Lines {
 public:
  // The pointers are taken once lines_ is complete: a string added later could move the others and
  // leave the pointers dangling. The null marks the end of the array.
  Lines(std::initializer_list<std::string> lines) : lines_(lines) {
    for (const std::string& line : lines_) pointers_.push_back(line.c_str());
    pointers_.push_back(nullptr);
  }
  // A copied pointers_ would still point into the strings of the source object.
  Lines(const Lines&) = delete;
  Lines& operator=(const Lines&) = delete;

  // As a temporary argument the object dies when the full call expression ends, and the array with
  // it; whoever needs the texts longer has to copy them.
  operator dqCalPageManager::Lines() const { return pointers_.data(); }

 private:
  std::vector<std::string> lines_;
  std::vector<const char*> pointers_;
};

std::string PageTitle(const dqComponentNode& node) {
  return Format("Software Calibration: %s", node.BoardName().c_str());
}

template <class Dialog>
void RunFieldCalibration(const dqComponentNode* node) {
  Dialog(node, 162, "Automatic Software Calibration").DoModal();
}

}  // namespace

dqPCMUlvaskACalMethod::dqPCMUlvaskACalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqPCMUlvaskACalMethod::~dqPCMUlvaskACalMethod() = default;

int dqPCMUlvaskACalMethod::UpdateConfig() { return update_config_; }

void dqPCMUlvaskACalMethod::Calibrate(int /*which*/) {
  unsigned code = 0;
  // The call is virtual: dqUlvaskECalMethod answers with a fixed range. A return of 0 ends the
  // calibration before a page is added.
  if (ADRange(code, 0) == 0) return;
  SetResolution(Node->Board()->AIBitness());
  const auto range = LookUpRange(code);
  if (!range) return;

  const std::string page_title = PageTitle(*Node);
  // The local string lives until the wizard has ended, so the bare pointer given to the pages
  // stays valid throughout.
  const char* title = page_title.c_str();
  Pages().AddUlvaskASfwStartPage(
      title,
      Lines{"Calibration for this card requires\na precision voltage source",
            "capable of output voltages up to \n10 volts and a precision of", "12-bits or better."},
      0);
  // Six lines for the six text controls of the page, matched by position. As page 1, right after
  // the start page, it files its readings at the start of the sheet's values.
  Pages().AddUlvaskASfwCalPage(
      title,
      Lines{Format("Range: %s", range->name.c_str()),
            Format("1. Connect voltage source +Lead to pin %d.", plus_pin_),
            Format("2. Connect voltage source -Lead to pin %d.", minus_pin_), kApplyLine,
            Format("3a. Apply %+.4lf Volts", ulvask_a::kLowVolts),
            Format("3b. Apply %+.4lf Volts", ulvask_a::kHighVolts)},
      code, kScale, kSamples);
  // The first of three finish pages: update, display, disable. The measuring page jumps by a fixed
  // page number, so a page put in before this one would shift the target.
  Pages().AddUlvaskASfwFinishPage(
      title,
      Lines{kMeasurementsDoneLine, "Press Finish to update the\nsoftware calibration factors."},
      code);

  // The display page shows the factors that the board has: without them, no wizard.
  const auto factors = ulvask_a::ReadFactors(*Node->Board());
  if (!factors) {
    ui::ShowMessage(Node->Board()->Err().ErrMsg());
    return;
  }
  // The factors are shown as signed 16-bit numbers: a word of 0xFFFF appears as -1.
  const auto factor = [&](int index) { return static_cast<std::int16_t>((*factors)[index]); };
  Pages().AddUlvaskASfwFinishPage(
      title,
      Lines{Format("Cal Start Value =%d\n\n", factor(0)),
            Format("Cal Start Step =%d\n\n", factor(1)), Format("Cal Step =%d\n\n", factor(2)),
            Format("Cal Offset =%d\n\n", factor(3))},
      code);
  Pages().AddUlvaskASfwFinishPage(
      title,
      Lines{"Warning: You are about to disable\nsoftware calibration.\n\n",
            "Once done, you will need to\n", "recalibrate if you wish to use\n",
            "software calibration again."},
      code);

  InputRanges ranges = kInputRanges;
  // The flag is set but not cleared here, so a later run that changes nothing leaves an earlier
  // change reported.
  if (Pages().UlvaskASfwCal(ranges.data()) == dqCalPageManager::kFactorsChanged) update_config_ = 1;
}

// Only the minus pin is replaced; the plus pin keeps the base class's 1. Calibrate prints both in
// its instructions.
dqUlvaskECalMethod::dqUlvaskECalMethod(const dqComponentNode* node) : dqPCMUlvaskACalMethod(node) {
  minus_pin_ = 20;
}

dqUlvaskECalMethod::~dqUlvaskECalMethod() = default;

void dqUlvaskECalMethod::Calibrate(int which) { dqPCMUlvaskACalMethod::Calibrate(which); }

// Answers the call in the base class's Calibrate; the 1 tells it that there is a range to go on
// with.
int dqUlvaskECalMethod::ADRange(unsigned& range, int /*dev*/) {
  range = dq::kBip5Volts;
  return 1;
}

dqPCMTessokBCalMethod::dqPCMTessokBCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqPCMTessokBCalMethod::~dqPCMTessokBCalMethod() = default;

int dqPCMTessokBCalMethod::UpdateConfig() { return update_config_; }

void dqPCMTessokBCalMethod::Calibrate(int /*which*/) {
  const std::string page_title = PageTitle(*Node);
  const char* title = page_title.c_str();
  Pages().AddPCMTessokBSfwStartPage(
      title, Lines{"Note: Calibration for this card\nrequires a digital voltmeter\n",
                   "with 5-1/2 digit or better accuracy."});
  // Four ranges with two trims each make eight pages, numbers 1 to 8 after the start page. The
  // offset page (gain 0) comes before the gain page of its range.
  for (const unsigned range : {dq::kUni5Volts, dq::kUni10Volts, dq::kBip5Volts, dq::kBip10Volts}) {
    for (const unsigned gain : {0, 1}) Pages().AddPCMTessokBPage(title, range, gain);
  }
  Pages().AddTessokBSfwFinishPage(
      title,
      Lines{kMeasurementsDoneLine, "Press Finish to update the software\n", "calibration factors."},
      kNoMode);
  // Has to be page number 10, because the start page jumps there by kRestorePage. One more range
  // in the loop above would move it by two.
  Pages().AddTessokBSfwFinishPage(
      title, Lines{"Press Finish to restore the factory\n", "calibration coefficients."}, kNoMode);
  if (Pages().PCMTessokBSfwCal() == dqCalPageManager::kFactorsChanged) update_config_ = 1;
}

dqPCMFendrilAwCalMethod::dqPCMFendrilAwCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqPCMFendrilAwCalMethod::~dqPCMFendrilAwCalMethod() = default;

void dqPCMFendrilAwCalMethod::Calibrate(int /*which*/) {
  const std::string page_title = PageTitle(*Node);
  const char* title = page_title.c_str();
  Pages().AddManSfwStartPage(
      title,
      Lines{"Calibration for this card requires\na precision voltage source\n",
            "capable of output voltages up to \n10 volts and a precision of\n",
            "16-bits or better."},
      0);

  SetResolution(Node->Board()->AIBitness());
  InputRanges ranges = kInputRanges;
  double volts = 6.0;  // 60 % of full scale.
  for (const unsigned code : ranges) {
    const auto range = LookUpRange(code);
    // One unknown range gives up the whole calibration, as the wizard starts only after the loop.
    if (!range) return;
    // Seven lines for the seven text controls; the last three voltages stand in the order of the
    // Test buttons.
    Pages().AddManSfwPage(
        title,
        Lines{Format("Range: %s", range->name.c_str()),
              Format("1. Connect voltage source +Lead to pin %s.", Node->ADPlusPin()),
              Format("2. Connect voltage source -Lead to pin %s.", Node->ADGndPin()), kApplyLine,
              Format("3a. Apply %+.3lf Volts", -volts), Format("3b. Apply %+.3lf Volts", 0.0),
              Format("3c. Apply %+.3lf Volts", volts)},
        code, kScale, kSamples);
    // The voltage follows the range: 6 V on 10 V, then 3, 1.5 and 0.75 V, which is 60 %
    // throughout.
    volts /= 2;
  }

  Pages().AddManSfwFinishPage(
      title,
      Lines{"All calibration measurements\nare complete...",
            "Press Finish to update\nthe card's CIS with the new", "software calibration factors"},
      0);
  // The array has the order in which the pages were added, so page n measured ranges[n - 1]. The
  // result is not looked at: this class has no UpdateConfig to report it through.
  Pages().ManualSfwCal(ranges.data());
}

dqPCMFendrilACalMethod::dqPCMFendrilACalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqPCMFendrilACalMethod::~dqPCMFendrilACalMethod() = default;

void dqPCMFendrilACalMethod::Calibrate(int /*which*/) {
  RunFieldCalibration<dqPCMFendrilACalPropertyPage>(Node);
}

dqPCMFendrilAVCalMethod::dqPCMFendrilAVCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqPCMFendrilAVCalMethod::~dqPCMFendrilAVCalMethod() = default;

void dqPCMFendrilAVCalMethod::Calibrate(int /*which*/) {
  RunFieldCalibration<dqPCMFendrilAvCalPropertyPage>(Node);
}
