#include "sim/technician/trim_pots.h"

#include <algorithm>
#include <cmath>

#include "sim/technician/instructions.h"
#include "sim/technician/null_out.h"

namespace sim {
namespace {

constexpr int kMostRounds = 8;
constexpr int kTicksToSpotThePot = 3;
constexpr int kTicksToJudgeTheBar = 4;

enum class PageState { kRight, kTrimmed, kHopeless };

ui::ControlView Bar(const ui::WindowView& window) {
  const auto bar = std::ranges::find(window.controls, ui::Kind::kBarMeter, &ui::ControlView::kind);
  return bar != window.controls.end() ? *bar : ui::ControlView{};
}

// The bar trembles, so the eye takes its mean.
double WatchBar(Technician& technician) {
  double sum = 0;
  for (int tick = 0; tick < kTicksToJudgeTheBar; ++tick) {
    technician.Wait();
    sum += Bar(technician.Look()).value;
  }
  return sum / kTicksToJudgeTheBar;
}

PageState TrimPage(Technician& technician) {
  ApplyAsTold(technician.Look().Text(), technician.bench());
  technician.Wait(kTicksToSpotThePot);
  const auto pot = technician.FlashingPot();
  if (!pot) return PageState::kHopeless;

  // Merely green is not enough: the errors of the steps add up.
  const double good_enough = Bar(technician.Look()).high_limit / 4;
  if (std::abs(WatchBar(technician)) <= good_enough) return PageState::kRight;
  const bool nulled = NullOut([&](int steps) { return technician.TurnPot(*pot, steps); },
                              [&] { return WatchBar(technician); });
  return nulled ? PageState::kTrimmed : PageState::kHopeless;
}

bool TrimAllPages(Technician& technician) {
  const int tabs = static_cast<int>(technician.Look().tabs.size());
  for (int round = 0; round < kMostRounds; ++round) {
    bool all_right = true;
    for (int tab = 0; tab < tabs; ++tab) {
      technician.Do(ui::action::SelectTab{tab});
      const PageState state = TrimPage(technician);
      if (state == PageState::kHopeless) return false;
      all_right = all_right && state == PageState::kRight;
    }
    if (all_right) return true;
  }
  return false;
}

}  // namespace

void TrimPots(Technician& technician) {
  if (technician.Look().type != ui::WindowView::Type::kSheet) return AcceptEverything(technician);
  technician.Click(TrimAllPages(technician) ? ui::kOk : ui::kCancel);
}

}  // namespace sim
