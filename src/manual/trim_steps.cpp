#include "manual/trim_steps.h"

#include "platform/system/text.h"

using sys::Format;

namespace {

void Queue(dqOldCalPageManager& pages, const TrimStep& step) {
  const dqComponentNode& node = pages.node();
  if (step.picture) node.SetBoardImage(*step.picture);
  if (step.pot.by == Pot::By::kIndex) {
    node.SelectedPot(step.pot.value);
  } else {
    node.SelectTrimPot(step.pot.value);
  }
  std::vector<const char*> lines;
  lines.reserve(step.lines.size() + 1);
  for (const std::string& line : step.lines) lines.push_back(line.c_str());
  lines.push_back(nullptr);
  step.page(pages, step.title.c_str(), lines.data());
}

}  // namespace

PageAdder InputPage(unsigned range, int target, unsigned samples) {
  return PageOf(&dqOldCalPageManager::AddADCPage, range, target, kUsualScale, samples);
}

PageAdder OutputPage(unsigned range, unsigned channel, unsigned code, double volts) {
  return PageOf(&dqOldCalPageManager::AddDACPage, range, channel, code, static_cast<float>(volts));
}

PageAdder ReferencePage(double volts) {
  return PageOf(&dqOldCalPageManager::AddVrefPage, static_cast<float>(volts));
}

std::string RangeLine(const VoltRange& range) { return Format("Range: %s", range.name.c_str()); }

Lines SourceLines(const VoltRange& range, double volts, int signal_pin, int ground_pin,
                  const char* adjust) {
  return {RangeLine(range), Format("1. Apply %+.4lf volts to pin %d.", volts, signal_pin),
          Format("2. Connect Gnd to pin %d.", ground_pin), adjust};
}

Lines VoltmeterLines(const std::string& heading, Leads leads, int plus_pin, int minus_pin,
                     const std::string& adjust) {
  if (leads == Leads::kCapitalised) {
    return {heading, Format("1. Connect the DVM Positive lead to pin %d.", plus_pin),
            Format("2. Connect the DVM Negative lead to pin %d.", minus_pin), adjust};
  }
  return {heading, Format("1. Connect the DVM positive lead to pin %d.", plus_pin),
          Format("2. Connect the DVM negative lead to pin %d.", minus_pin), adjust};
}

int Decimals(const VoltRange& range) {
  if (range.top_volts < 0.01) return 7;
  return range.top_volts < 1.25 ? 6 : 4;
}

int FineDecimals(const VoltRange& range) {
  if (range.top_volts < 0.005) return 9;
  if (range.top_volts < 0.05) return 8;
  return range.top_volts < 1.25 ? 7 : 6;
}

void RunTrimSteps(dqOldCalPageManager& pages, const std::vector<TrimStep>& steps) {
  for (const TrimStep& step : steps) Queue(pages, step);
  pages.Calibrate();
}
