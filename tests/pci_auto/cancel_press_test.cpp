// Presses of Cancel that come while an automatic run is busy, as a person's do: each waits in the
// input queue until the run next reads it. Every one must bring the quit question, whose Yes stops
// the run before it stores, or come after the store and leave the outcome on the screen until the
// person has read it.

#include <gmock/gmock.h>

#include "tests/support/alarm_clock.h"
#include "tests/support/runs.h"

namespace {

constexpr int kReadingMs = 1000;  // A person reads a window for this long before answering it.
constexpr int kProgressBar = 1000;

int Now() {
  return static_cast<int>(sys::Use<sys::Clock>().Elapsed() / std::chrono::milliseconds(1));
}

bool Offered(const ui::WindowView& window, int id) {
  return window.Item(id).visible && window.Item(id).enabled;
}

// What a person saw of a run, in milliseconds from the call into the library.
struct Seen {
  std::vector<int> steps;  // When each step's text and bar were first seen, at a pause of the run.
  int store_end = 0;       // When OK was first offered, or else when the call returned.
  int questions = 0;
  int oks = 0;  // Pressed by the person, who had read the finished dialog.
  bool stored = false;
  host::Verdict verdict = host::Verdict::kFail;
};

// The person clicks Cancel, or presses Escape, at the given moments, without moving the mouse in
// between; answers the quit question with Yes and a finished dialog with OK, each after reading it.
Seen Calibrate(const host::Procedure& procedure, bool shown, const std::vector<int>& clicks,
               bool escape = false) {
  const auto board = test::ReadyBoard(procedure);
  board->node().ShowCalibrationDialogs(shown);
  const std::vector<std::uint8_t> before = board->Stored();
  Seen seen;
  int start = 0;
  host::Procedure person = procedure;
  person.technician = [](sim::Technician& technician) { technician.Wait(); };
  person.call = [&](const dqComponentNode& node) {
    test::AlarmClock clock;
    const sys::Installed<sys::Clock> in_force(clock);
    start = Now();
    for (const int at : clicks) {
      clock.In(at, [aim = at == clicks.front(), escape] {
        if (escape) return ui::Desktop::EscapeLater();
        if (aim) ui::Desktop::PointAt(ui::kCancel);
        ui::Desktop::ClickLater();
      });
    }
    procedure.call(node);
    if (seen.store_end == 0) seen.store_end = Now() - start;
  };
  int serial = -1;
  int opened = 0;
  std::string step;
  const sim::Meddler meddler = [&](const ui::WindowView& window) -> std::optional<ui::Action> {
    const int now = Now() - start;
    const bool question = window.type == ui::WindowView::Type::kMessageBox;
    if (window.serial != std::exchange(serial, window.serial)) {
      opened = now;
      seen.questions += question ? 1 : 0;
    }
    if (question) {
      if (now - opened < kReadingMs) return std::nullopt;
      return ui::action::Click{ui::kYes};
    }
    if (Offered(window, ui::kOk)) {
      if (seen.store_end == 0) seen.store_end = opened = now;
      if (now - opened < kReadingMs) return std::nullopt;
      ++seen.oks;
      return ui::action::Click{ui::kOk};
    }
    const std::string shows = window.Text() + std::to_string(window.Item(kProgressBar).position);
    if (Offered(window, ui::kCancel) && shows != std::exchange(step, shows)) {
      seen.steps.push_back(now);
    }
    return std::nullopt;
  };
  seen.verdict = host::Calibrate(person, *board, {.meddler = meddler}).verdict;
  seen.stored = board->Stored() != before;
  return seen;
}

struct Moment {
  const char* name;
  std::vector<int> clicks;
  bool escape = false;  // Escape is pressed in place of each click.
};

// Moments taken from a run without clicks, which the same board repeats to the millisecond.
std::vector<Moment> WhileRunning(const Seen& plain) {
  const int second = plain.steps.at(1);
  const int last = plain.steps.back();
  return {
      {"in the second step", {plain.steps[0] + 100}},
      {"double click in the second step", {plain.steps[0] + 100, plain.steps[0] + 250}},
      {"just before the second pause ends", {second - 100}},
      {"double click across the second pause's end", {second - 100, second + 100}},
      {"in the last step", {last - 100}},
      {"double click across the last pause's end", {last - 100, last + 100}},
      {"Escape in the second step", {plain.steps[0] + 100}, true},
      {"Escape twice across the second pause's end", {second - 100, second + 100}, true},
  };
}

std::vector<Moment> WhileStoring(const Seen& plain) {
  const int last = plain.steps.back();
  return {
      {"in the store", {(last + plain.store_end) / 2}},
      {"double click across the store's end", {plain.store_end - 100, plain.store_end + 100}},
      {"Escape in the store", {(last + plain.store_end) / 2}, true},
      {"Escape twice across the store's end", {plain.store_end - 100, plain.store_end + 100}, true},
  };
}

class CancelPress : public testing::TestWithParam<const host::Procedure*> {};

TEST_P(CancelPress, IsAskedAboutOrComesAfterTheStoreAndLeavesTheOutcomeToBeRead) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "calibration dialogs shown" : "calibration dialogs not shown");
    Calibrate(*GetParam(), shown, {});  // The delay calibrates itself once, at its first use.
    const Seen plain = Calibrate(*GetParam(), shown, {});
    ASSERT_EQ(plain.verdict, host::Verdict::kPass);
    ASSERT_GE(plain.steps.size(), 2u);
    for (const Moment& moment : WhileRunning(plain)) {
      const Seen seen = Calibrate(*GetParam(), shown, moment.clicks, moment.escape);
      EXPECT_EQ(seen.questions, 1) << moment.name;
      EXPECT_EQ(seen.verdict, host::Verdict::kCancelled) << moment.name;
      EXPECT_FALSE(seen.stored) << moment.name;
    }
    ASSERT_GT(plain.store_end - plain.steps.back(), 100) << "The store takes no time.";
    for (const Moment& moment : WhileStoring(plain)) {
      const Seen seen = Calibrate(*GetParam(), shown, moment.clicks, moment.escape);
      EXPECT_EQ(seen.questions, 0) << moment.name;
      EXPECT_EQ(seen.oks, 1) << moment.name << ": the dialog closed before it was read.";
      EXPECT_EQ(seen.verdict, host::Verdict::kPass) << moment.name;
    }
  }
}

std::vector<const host::Procedure*> ProgressDialogs() {
  std::vector<const host::Procedure*> procedures;
  for (const auto& [model, section] : std::initializer_list<std::pair<const char*, sim::Section>>{
           {"GlumarB", sim::Section::kInput},
           {"GlumarB", sim::Section::kOutput},
           {"GlumarG", sim::Section::kInput},
           {"MorvekKn", sim::Section::kOutput},
           {"VemrinF", sim::Section::kInput},
           {"VemrinF", sim::Section::kOutput},
           {"JovarkA", sim::Section::kInput},
           {"JovarkA", sim::Section::kOutput},
           {"JovarkKe", sim::Section::kInput},
           {"JovarkKo", sim::Section::kOutput},
       }) {
    procedures.push_back(&test::ProcedureOf(model, section));
  }
  return procedures;
}

INSTANTIATE_TEST_SUITE_P(ProgressDialogs, CancelPress, testing::ValuesIn(ProgressDialogs()),
                         test::ProcedureName);

}  // namespace
