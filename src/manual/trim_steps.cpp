#include "manual/trim_steps.h"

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
  return [=](dqOldCalPageManager& pages, const char* title, const char* const* lines) {
    pages.AddADCPage(title, lines, range, target, /*scale=*/1, samples);
  };
}

void RunTrimSteps(dqOldCalPageManager& pages, const std::vector<TrimStep>& steps) {
  for (const TrimStep& step : steps) Queue(pages, step);
  pages.Calibrate();
}
