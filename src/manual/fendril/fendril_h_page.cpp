#include "manual/fendril/fendril_h_page.h"

#include <cstdint>

#include "framework/cal_method.h"
#include "framework/page_manager.h"
#include "platform/system/text.h"

namespace {

constexpr int kTestPin = 37;
constexpr int kLowCode = 0x4000;
constexpr int kMidCode = 0x8000;
constexpr int kHighCode = 0xC000;

// What the pages of a pair know together.
struct {
  int MidpointError() const {
    return static_cast<int>((high_reading + low_reading) >> 1) - kMidCode;
  }

  std::uint32_t high_reading = kHighCode;
  std::uint32_t low_reading = kLowCode;
  bool first_showing = true;
} shared;

}  // namespace

GainTestVolts GainTestVoltsOf(unsigned range) {
  const auto limits = NominalLimits(range);
  if (!limits) return {};
  const double span = limits->full_scale - limits->min;
  return {.high = limits->min + span * 3 / 4, .low = limits->min + span / 4};
}

void dqOldCalPageManager::AddISA16BitCalPage(Title title, Lines lines, unsigned range, int target,
                                             unsigned scale, unsigned samples) {
  Add<dqFendrilHCalPropertyPage>(136, range, title, lines, target, scale, samples);
}

dqFendrilHCalPropertyPage::dqFendrilHCalPropertyPage(const dqComponentNode* node, int template_id,
                                                     unsigned range, const char* title,
                                                     const char* const* lines, int target,
                                                     unsigned scale, unsigned samples)
    : dqADCalPropertyPage(node, template_id, range, title, lines, target, scale, samples),
      ground_pin_(node->ADGndPin()),
      volts_(GainTestVoltsOf(range)) {}

dqFendrilHCalPropertyPage::~dqFendrilHCalPropertyPage() { shared.first_showing = true; }

bool dqFendrilHCalPropertyPage::OnSetActive() {
  if (!shared.first_showing) {
    PromptAndMeasure(OwnPoint());
  } else if (PromptAndMeasure(Point::kLow) && PromptAndMeasure(Point::kHigh)) {
    shared.first_showing = false;
  }
  return dqADCalPropertyPage::OnSetActive();
}

// After an error the page stays, or the next one would prompt and read before the sheet closes.
bool dqFendrilHCalPropertyPage::OnKillActive() {
  return Measure(OwnPoint()) && dqADCalPropertyPage::OnKillActive();
}

void dqFendrilHCalPropertyPage::UpdateReading() {
  target_ = shared.MidpointError() + (OwnPoint() == Point::kHigh ? kHighCode : kLowCode);
  dqADCalPropertyPage::UpdateReading();
}

bool dqFendrilHCalPropertyPage::PromptAndMeasure(Point point) {
  const bool high = point == Point::kHigh;
  ShowMessage(sys::Format("     1. Apply %-+6.4f volts to pin %d.\n"
                          "     2. Apply Ground to pin %s.\n\n"
                          "     Press OK to take measurement.                     ",
                          high ? volts_.high : volts_.low, kTestPin, ground_pin_.c_str()),
              high ? "Intermediate Gain Measurement" : "Interim Gain Measurement", ui::Buttons::kOk,
              ui::Icon::kExclamation);
  return Measure(point);
}

bool dqFendrilHCalPropertyPage::Measure(Point point) {
  const auto mean = Average(/*channel=*/0, range_, samples_);
  if (!mean) return false;
  (point == Point::kHigh ? shared.high_reading : shared.low_reading) =
      static_cast<std::uint32_t>(*mean);
  return true;
}
