/*
 * Trims an analog input by showing the mean reading's distance from a target on a bar meter. Each
 * update averages the samples in ReadAndShow and passes the difference to ShowReading, which picks
 * the zoom and then the bar's colour. A derived page can override UpdateReading to supply another
 * channel and keep the rest.
 */
#include "manual/pages/ad_cal_page.h"

#include <cmath>

#include "framework/bold_font.h"
#include "framework/page_manager.h"

namespace {

// lines_ is copied to the length of this list, so each control has its text.
constexpr std::initializer_list<int> kLineControls = {1014, 1015, 1016, 1018};
constexpr int kBarMeter = 1055;
constexpr int kFrame = 1056;

// The lowest byte is red, so 0x0000FF is red and not blue.
constexpr ui::Color kGrey = 0x808080;
constexpr ui::Color kGreen = 0x008000;
constexpr ui::Color kRed = 0x0000FF;

}  // namespace

void dqOldCalPageManager::AddADCPage(Title title, Lines lines, unsigned range, int target,
                                     unsigned scale, unsigned samples) {
  Add<dqOldADCalPropertyPage>(136, range, title, lines, target, scale, samples);
}

dqADCalPropertyPage::dqADCalPropertyPage(const dqComponentNode* node, int template_id,
                                         unsigned range, const char* title,
                                         const char* const* lines, int target, unsigned scale,
                                         unsigned samples)
    : ReadingPage(node, template_id, title, scale),
      range_(range),
      samples_(samples),
      target_(target),
      lines_(CopyLines(lines, kLineControls.size())) {}

dqBarMeter dqADCalPropertyPage::Meter() const { return dqBarMeter(Item(kBarMeter)); }

bool dqADCalPropertyPage::OnInitDialog() {
  SetBoldFont(*this, kLineControls);
  const bool result = ReadingPage::OnInitDialog();
  // GetBoardViewColor reads this colour back from the meter.
  Meter().SetBackColor(kPaleYellow);
  const dqBarMeterScale scale = Meter().GetScale();
  scale.SetColor8(kGrey);
  scale.SetColor6(kGrey);
  scale.SetColor7(kGrey);
  dq3dframe(Item(kFrame)).SetBackColor(ui::TranslateColor(ui::kButtonFace));
  return result;
}

void dqADCalPropertyPage::DoDataExchange(ui::DataExchange& exchange) {
  ExchangeLines(exchange, kLineControls, lines_);
}

void dqADCalPropertyPage::ReadAndShow(unsigned channel) {
  // A failed average shows nothing new, and the meter keeps its last state.
  if (const auto mean = Average(channel, range_, samples_)) {
    ShowReading(*mean - static_cast<float>(target_));
  }
}

void dqADCalPropertyPage::ShowReading(float deviation) {
  const dqBarMeterScale scale = Meter().GetScale();
  const float converter_span = static_cast<float>(Node->MaxADCount()) + 1;
  // The bounds run from wide to narrow and the last one that fits wins. A deviation of 75 ends at
  // ±100 and one of 30 at ±50. Where none fits, the earlier scale stays.
  for (const float bound : {converter_span, 2048.0F, 100.0F, 50.0F}) {
    if (std::abs(deviation) < bound) {
      scale.SetMaximum(bound);
      scale.SetMinimum(-bound);
    }
  }
  if (deviation >= scale.GetMinimum() && deviation <= scale.GetMaximum()) {
    // The accepted band comes from the meter's own limits, and both ends count as inside.
    const bool in_band = deviation >= scale.GetLowLimit() && deviation <= scale.GetHighLimit();
    const dqBarMeterBar bar = Meter().GetBar(0);
    bar.SetValue(deviation);
    bar.SetColor(in_band ? kGreen : kRed);
  }
}
