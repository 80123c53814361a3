/*
 * Checks temperature readings in two ways. The cold-junction page averages raw counts and converts
 * them to degrees itself, in the unit the user has picked. The page derived from it has the board
 * return Celsius directly and lights one of three lamps for below, within or above a narrow band.
 * Both show the result on the same kind of display, whose limits the derived page also uses for
 * its comparison.
 */
#include "manual/pages/temperature_pages.h"

#include <cmath>

#include "framework/bold_font.h"
#include "framework/page_manager.h"

namespace {

constexpr std::uint32_t kPeriodMs = 250;

constexpr int kFrame = 1056;
constexpr int kDisplay = 1058;

constexpr std::initializer_list<int> kLineControls = {1018, 1019, 1020};
constexpr int kFahrenheitButton = 1024;
constexpr double kSensorMillivoltsPerDegree = 24.0;

constexpr std::initializer_list<int> kStepControls = {1057, 1059, 1060, 1061};
constexpr int kHighLamp = 1062;
constexpr int kCalLamp = 1063;
constexpr int kLowLamp = 1064;
// Half the band's width: an expected 25 degrees accepts 24.9875 to 25.0125.
constexpr double kBandDegrees = 0.0125;

}  // namespace

void dqOldCalPageManager::AddCJCPage(Title title, Lines lines, unsigned range, int target,
                                     unsigned scale, unsigned samples) {
  Add<dqCJCCalPropertyPage>(181, range, title, lines, target, scale, samples);
}

void dqOldCalPageManager::AddTempPage(Title title, Lines lines, float celsius, unsigned samples) {
  Add<dqFendrilVCalPropertyPage>(178, title, lines, celsius, samples);
}

// The target is ignored, since the page shows a temperature and not a deviation. The channel is
// fixed at construction: the expansion's cold-junction channel, or 0 for a node without an
// expansion.
dqCJCCalPropertyPage::dqCJCCalPropertyPage(const dqComponentNode* node, int template_id,
                                           unsigned range, const char* title,
                                           const char* const* lines, int /*target*/, unsigned scale,
                                           unsigned samples)
    : ReadingPage(node, template_id, title, scale, kPeriodMs),
      lines_(CopyLines(lines, kLineControls.size())),
      channel_(node->Oskel() != nullptr ? node->Oskel()->CJCChan() : 0),
      range_(range),
      samples_(samples) {}

dqDVMCtrl dqCJCCalPropertyPage::Display() const { return dqDVMCtrl(Item(kDisplay)); }

void dqCJCCalPropertyPage::SetDisplayLimits(float low, float high) const {
  Display().SetHighLimit(high);
  Display().SetLowLimit(low);
}

bool dqCJCCalPropertyPage::OnInitDialog() {
  SetBoldFont(*this, kLineControls);
  // Fahrenheit is the starting unit. UpdateReading checks the button each time, so a change of
  // unit shows at the next reading.
  Item(kFahrenheitButton).SetChecked(true);
  const bool result = ReadingPage::OnInitDialog();
  const auto limit = static_cast<float>(scale());
  SetDisplayLimits(-limit, limit);
  dq3dframe(Item(kFrame)).SetBackColor(ui::TranslateColor(ui::kButtonFace));
  return result;
}

void dqCJCCalPropertyPage::DoDataExchange(ui::DataExchange& exchange) {
  ExchangeLines(exchange, kLineControls, lines_);
}

void dqCJCCalPropertyPage::UpdateReading() {
  const auto mean = Average(channel_, range_, samples_);
  if (!mean) return;
  const double counts = std::exp2(BoardToRead().AIBitness());
  // Every range but kBip10Volts is taken to span 10000 mV, centred on zero because half the counts
  // are subtracted below.
  const double span_millivolts = range_ == dq::kBip10Volts ? 20000.0 : 10000.0;
  // For a 12-bit board and the 10000 mV span, a mean of 2304 is 256 counts above the middle, or
  // 625 mV. That makes about 26.04 degrees Celsius, or 78.875 Fahrenheit.
  const double millivolts = (*mean - counts / 2) * span_millivolts / counts;
  const double celsius = millivolts / kSensorMillivoltsPerDegree;
  const bool fahrenheit = Item(kFahrenheitButton).Checked();
  SetDisplayValue(static_cast<float>(fahrenheit ? celsius * 1.8 + 32.0 : celsius));
}

// Range, target and scale are zero because this class's overrides use none of them. The base class
// copies three of the lines and this one copies four, so `lines` must hold at least four.
dqFendrilVCalPropertyPage::dqFendrilVCalPropertyPage(const dqComponentNode* node, int template_id,
                                                     const char* title, const char* const* lines,
                                                     float expected_celsius, unsigned samples)
    : dqCJCCalPropertyPage(node, template_id, /*range=*/0, title, lines, /*target=*/0, /*scale=*/0,
                           samples),
      expected_celsius_(expected_celsius),
      steps_(CopyLines(lines, kStepControls.size())) {}

bool dqFendrilVCalPropertyPage::OnInitDialog() {
  SetBoldFont(*this, kStepControls);
  // The cold-junction page's controls are not on this template.
  const bool result = dqCalPropertyPage::OnInitDialog();  // NOLINT(bugprone-parent-virtual-call)
  const ui::Color face = ui::TranslateColor(ui::kButtonFace);
  dq3dframe(Item(kFrame)).SetBackColor(face);
  for (const int id : {kHighLamp, kCalLamp, kLowLamp}) {
    // The lamps start unlit, so none of them reports a result before the first reading.
    const dqLedCtrl lamp(Item(id));
    lamp.SetColor(face);
    lamp.SetOn(false);
    lamp.SetBackColor(face);
  }
  // UpdateReading reads these limits back to choose the lamp, so changing them moves the accepted
  // band as well as the display's marks.
  SetDisplayLimits(static_cast<float>(expected_celsius_ - kBandDegrees),
                   static_cast<float>(expected_celsius_ + kBandDegrees));
  SetDisplayValue(0);
  return result;
}

void dqFendrilVCalPropertyPage::DoDataExchange(ui::DataExchange& exchange) {
  ExchangeLines(exchange, kStepControls, steps_);
}

void dqFendrilVCalPropertyPage::UpdateReading() {
  float celsius = 0;
  BoardToRead().TIn(/*channel=*/0, dq::kCelsius, &celsius, /*options=*/0);
  // This must come before the lamps are set: after a failed read `celsius` may still be the
  // initial 0, which would be shown as a real temperature.
  if (ReportReadError()) return;
  // A reading exactly on a limit counts as within the band. With 25 expected, 25.02 lights the
  // high lamp and puts out the other two.
  const bool low = celsius < Display().GetLowLimit();
  const bool high = celsius > Display().GetHighLimit();
  dqLedCtrl(Item(kHighLamp)).SetOn(high);
  dqLedCtrl(Item(kCalLamp)).SetOn(!low && !high);
  dqLedCtrl(Item(kLowLamp)).SetOn(low);
  SetDisplayValue(celsius);
}
