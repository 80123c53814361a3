#pragma once

#include <string>

#include "manual/pages/ad_cal_page.h"

// The voltages of a range's codes 0xC000 and 0x4000. Both are 0 for a code that is no range.
struct GainTestVolts {
  double high = 0;
  double low = 0;
};
GainTestVolts GainTestVoltsOf(unsigned range);

// One of the two gain pages of a 16-bit input whose gain trim disturbs its offset. The page at
// sheet position 1 stands for the high test point, any other for the low one.
//
// Each aims at its point's ideal code plus the error midway between the latest measurements of
// both, which leaves only the gain error on the meter. A page has its point applied and measures it
// when it is entered, and measures it again when it is left; the first page shown measures both. A
// failed measurement changes nothing, and ends the sheet as any read error does.
class dqFendrilHCalPropertyPage : public dqADCalPropertyPage {
 public:
  dqFendrilHCalPropertyPage(const dqComponentNode* node, int template_id, unsigned range,
                            const char* title, const char* const* lines, int target, unsigned scale,
                            unsigned samples);
  ~dqFendrilHCalPropertyPage() override;

  void UpdateReading() override;

 protected:
  bool OnSetActive() override;
  bool OnKillActive() override;

 private:
  enum class Point { kLow, kHigh };

  Point OwnPoint() const { return page_index() == 1 ? Point::kHigh : Point::kLow; }
  // Both return false after a reported error.
  bool PromptAndMeasure(Point point);
  bool Measure(Point point);

  std::string ground_pin_;
  GainTestVolts volts_;
};
