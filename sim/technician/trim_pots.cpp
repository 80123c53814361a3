#include "sim/technician/trim_pots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/system/text.h"
#include "sim/technician/instructions.h"
#include "sim/technician/null_out.h"

namespace sim {
namespace {

using Type = ui::WindowView::Type;

constexpr int kTicksToSpotThePot = 3;
constexpr int kTicksToJudgeAReading = 4;
constexpr double kThermometerBandCelsius = 0.4;
// Merely inside the band is not enough: the errors of the steps add up.
constexpr double kShareOfTheBand = 1.0 / 8;

const ui::ControlView* ControlOf(const ui::WindowView& window, ui::Kind kind) {
  const auto found = std::ranges::find(window.controls, kind, &ui::ControlView::kind);
  return found != window.controls.end() ? &*found : nullptr;
}

void FollowInstructions(const std::string& text, Bench& bench) {
  bench.Clear();
  SwitchAsTold(text, bench);
  ConnectAsTold(text, bench);
  ApplyAsTold(text, bench);
}

void ObeyMessages(Technician& technician) {
  while (technician.Look().type == Type::kMessageBox) {
    FollowInstructions(technician.Look().Text(), technician.bench());
    technician.Click(ui::kOk);
  }
}

void AnswerFromTheJob(Technician& technician) {
  const ui::WindowView dialog = technician.Look();
  for (const std::string& answer : technician.bench().job) {
    for (const ui::ControlView& control : dialog.controls) {
      const auto item = std::ranges::find(control.items, answer);
      if (item != control.items.end()) {
        technician.Do(
            ui::action::Choose{control.id, static_cast<int>(item - control.items.begin())});
      } else if (control.kind == ui::Kind::kRadioButton && control.text == answer) {
        technician.Click(control.id);
      } else if (control.kind == ui::Kind::kEditBox && Find(answer, R"(^([-+]?[\d.]+)$)")) {
        technician.Do(ui::action::Type{control.id, answer});
      }
    }
  }
  technician.Click(ui::kOk);
}

// How far a page's reading is from where it should be, and how far it may be.
struct Gauge {
  std::function<double()> deviation;
  double band;
};

// A reading on the page. Near its target it trembles, so there the eye takes its mean.
Gauge PageGauge(Technician& technician, ui::Kind kind, double target, double band) {
  const auto watch = [=, &technician] {
    double sum = 0;
    for (int tick = 0; tick < kTicksToJudgeAReading; ++tick) {
      technician.Wait();
      ObeyMessages(technician);
      const ui::WindowView page = technician.Look();
      const ui::ControlView* reading = ControlOf(page, kind);
      const double deviation = reading != nullptr ? reading->value - target : 0;
      if (std::abs(deviation) > band) return deviation;
      sum += deviation;
    }
    return sum / kTicksToJudgeAReading;
  };
  return {watch, band};
}

std::optional<Gauge> GaugeOf(Technician& technician, const ui::WindowView& page) {
  const std::string text = page.Text();
  const ui::ControlView* display = ControlOf(page, ui::Kind::kVoltmeter);
  if (const ui::ControlView* bar = ControlOf(page, ui::Kind::kBarMeter)) {
    return PageGauge(technician, bar->kind, 0, bar->high_limit);
  }
  if (display != nullptr && Find(text, "(room temperature)")) {
    const bool fahrenheit = std::ranges::any_of(page.controls, [](const ui::ControlView& control) {
      return control.checked && control.text == "Deg F";
    });
    return PageGauge(technician, display->kind,
                     fahrenheit ? Bench::kRoomCelsius * 1.8 + 32 : Bench::kRoomCelsius,
                     kThermometerBandCelsius);
  }
  std::optional<double> target = TargetAsTold(text);
  if (const auto leads = MeterAsTold(text)) {
    if (display != nullptr) target = sys::ParseDecimal(sys::Format("%.4f", display->value));
    if (!target) return std::nullopt;
    return Gauge{[=, &technician] {
                   return technician.Measure(leads->unit, leads->plus, leads->minus) - *target;
                 },
                 0};
  }
  if (display == nullptr || !target) return std::nullopt;
  return PageGauge(technician, display->kind, *target,
                   (display->high_limit - display->low_limit) / 2);
}

struct Turned {
  unsigned pot;
  int steps;
};

// Nothing if the page cannot be put right. A page that is to be left alone is read, and its pot
// never turned.
std::optional<Turned> TrimPage(Technician& technician, int tab, int untouched_tab) {
  technician.Do(ui::action::SelectTab{tab});
  ObeyMessages(technician);
  const ui::WindowView page = technician.Look();
  FollowInstructions(page.Text(), technician.bench());
  technician.Wait(kTicksToSpotThePot);
  ObeyMessages(technician);
  const auto pot = technician.FlashingPot();
  const auto gauge = GaugeOf(technician, page);
  if (tab == untouched_tab) return Turned{pot.value_or(0), 0};
  if (!pot || !gauge) return std::nullopt;

  Turned turned{*pot, 0};
  const double deviation = std::abs(gauge->deviation());
  if (deviation < gauge->band * kShareOfTheBand) return turned;
  const auto turn = [&](int steps) {
    const int taken = technician.TurnPot(*pot, steps);
    turned.steps += taken;
    return taken;
  };
  if (NullOut(turn, gauge->deviation) || deviation < gauge->band) return turned;
  return std::nullopt;
}

// What it took to work through some pages.
struct Effort {
  void Add(const Effort& more) {
    steps += more.steps;
    stuck = stuck || more.stuck;
  }

  int steps = 0;
  bool stuck = false;
};

Effort EffortOf(const std::optional<Turned>& turned) {
  return {turned ? std::abs(turned->steps) : 0, !turned};
}

// Repeats a round until nothing needs turning, or the turning has stopped getting less: some
// boards' targets cannot all be met at once. Returns all the steps, and whether the last round was
// stuck.
Effort Settle(const std::function<Effort()>& round) {
  constexpr int kPatience = 3;
  constexpr double kProgress = 0.8;
  Effort total;
  int least = std::numeric_limits<int>::max();
  for (int stalls = 0; stalls < kPatience;) {
    const Effort effort = round();
    total = {total.steps + effort.steps, effort.stuck};
    if (effort.steps == 0) break;
    stalls += effort.steps > kProgress * least;
    least = std::min(least, effort.steps);
  }
  return total;
}

// Two gain points. Where one pot must serve both, it is set midway.
Effort TrimGainPair(Technician& technician, int first_tab, int untouched_tab) {
  const auto first = TrimPage(technician, first_tab, untouched_tab);
  const auto second = TrimPage(technician, first_tab + 1, untouched_tab);
  if (first && second && first->pot == second->pot) {
    const int back = technician.TurnPot(second->pot, -second->steps / 2);
    return {std::abs(first->steps + second->steps + back)};
  }
  Effort effort = EffortOf(first);
  effort.Add(EffortOf(second));
  return effort;
}

Effort TrimEachPage(Technician& technician, int untouched_tab) {
  const std::vector<std::string> tabs = technician.Look().tabs;
  Effort effort;
  for (int tab = 0; tab < std::ssize(tabs); ++tab) {
    if (tabs[tab].starts_with("Gain ") && tab + 1 < std::ssize(tabs)) {
      effort.Add(Settle([&] { return TrimGainPair(technician, tab, untouched_tab); }));
      // Alternating the gain points has moved the offset, as these boards' notes warn.
      for (int earlier = 0; earlier < tab; ++earlier)
        effort.Add(EffortOf(TrimPage(technician, earlier, untouched_tab)));
      ++tab;
    } else {
      effort.Add(EffortOf(TrimPage(technician, tab, untouched_tab)));
    }
  }
  return effort;
}

}  // namespace

void TrimPots(Technician& technician) { TrimPotsLeaving(-1)(technician); }

Routine TrimPotsLeaving(int untouched_tab) {
  return [untouched_tab](Technician& technician) {
    const Type type = technician.Look().type;
    if (type == Type::kMessageBox) return ObeyMessages(technician);
    if (type != Type::kSheet) return AnswerFromTheJob(technician);
    const auto trim = [&] { return TrimEachPage(technician, untouched_tab); };
    Effort effort = Settle(trim);
    // One reading that jumped can mislead a page, or a measurement that later pages trim to: a
    // person goes through the pages once more before giving up.
    if (effort.stuck) effort = Settle(trim);
    technician.Click(effort.stuck ? ui::kCancel : ui::kOk);
  };
}

}  // namespace sim
