#include "tests/support/cancel_press.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "tests/support/alarm_clock.h"
#include "tests/support/runs.h"

namespace test {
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
  int store_end = 0;  // When a warning or OK was first offered, or else when the call returned.
  int questions = 0;
  int warnings = 0;                  // Message boxes that ask nothing.
  int warnings_read = 0;             // Closed with OK by the person, who had read them.
  int oks = 0;                       // Pressed by the person, who had read the finished dialog.
  bool stored = false;               // Anything at all.
  bool stored_after_answer = false;  // After Yes to the quit question.
  host::Verdict verdict = host::Verdict::kFail;
};

// The person clicks Cancel, or presses Escape, at the given moments, without moving the mouse in
// between; answers the quit question with Yes, and a warning or a finished dialog with OK, each
// after reading it.
Seen Calibrate(const host::Procedure& procedure, const CancelPresses& presses, bool shown,
               const std::vector<int>& clicks, bool escape = false) {
  const auto board = ReadyBoard(procedure);
  board->node().ShowCalibrationDialogs(shown);
  if (presses.prepare) presses.prepare(*board);
  const std::vector<std::uint8_t> before = board->Stored();
  std::vector<std::uint8_t> answered = before;
  Seen seen;
  int start = 0;
  host::Procedure person = procedure;
  person.technician = [](sim::Technician& technician) { technician.Wait(); };
  person.call = [&](const dqComponentNode& node) {
    AlarmClock clock;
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
    const bool box = window.type == ui::WindowView::Type::kMessageBox;
    const bool question = box && Offered(window, ui::kYes);
    if (window.serial != std::exchange(serial, window.serial)) {
      opened = now;
      seen.questions += question ? 1 : 0;
      seen.warnings += box && !question ? 1 : 0;
      if (box && !question && seen.store_end == 0) seen.store_end = now;
    }
    if (box) {
      if (now - opened < kReadingMs) return std::nullopt;
      if (question) {
        answered = board->Stored();
        return ui::action::Click{ui::kYes};
      }
      ++seen.warnings_read;
      return ui::action::Click{ui::kOk};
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
  seen.stored_after_answer = board->Stored() != answered;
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

// After the last pause, where no press can reach the run any more. A short store is pressed in
// its second half.
std::vector<Moment> WhileStoring(const Seen& plain) {
  const int middle = (plain.steps.back() + plain.store_end) / 2;
  const int end = plain.store_end;
  const int before_end = std::max(end - 100, middle + 1);
  return {
      {"in the store", {middle}},
      {"double click across the store's end", {before_end, end + 100}},
      {"Escape in the store", {middle}, true},
      {"Escape twice across the store's end", {before_end, end + 100}, true},
  };
}

}  // namespace

void ExpectEachCancelPressAskedOrLeftToBeRead(const host::Procedure& procedure,
                                              const CancelPresses& presses) {
  const int warnings = presses.warns_after_store ? 1 : 0;
  for (const bool shown : presses.shown) {
    SCOPED_TRACE(shown ? "calibration dialogs shown" : "calibration dialogs not shown");
    // The delay calibrates itself once, at its first use.
    Calibrate(procedure, presses, shown, {});
    const Seen plain = Calibrate(procedure, presses, shown, {});
    ASSERT_EQ(plain.verdict, host::Verdict::kPass);
    ASSERT_GE(plain.steps.size(), 2u);
    ASSERT_EQ(plain.warnings_read, warnings);
    for (const Moment& moment : WhileRunning(plain)) {
      const Seen seen = Calibrate(procedure, presses, shown, moment.clicks, moment.escape);
      EXPECT_EQ(seen.questions, 1) << moment.name;
      EXPECT_EQ(seen.warnings, 0) << moment.name;
      EXPECT_EQ(seen.verdict, host::Verdict::kCancelled) << moment.name;
      EXPECT_FALSE(presses.stores_each_step ? seen.stored_after_answer : seen.stored)
          << moment.name;
    }
    if (!presses.store_takes_time) {
      EXPECT_EQ(plain.store_end, plain.steps.back()) << "The store takes time.";
      continue;
    }
    ASSERT_GT(plain.store_end - plain.steps.back(), presses.store_lasts_more_than_ms)
        << "The store is shorter than it should be.";
    for (const Moment& moment : WhileStoring(plain)) {
      const Seen seen = Calibrate(procedure, presses, shown, moment.clicks, moment.escape);
      EXPECT_EQ(seen.questions, 0) << moment.name;
      EXPECT_EQ(seen.warnings, warnings) << moment.name;
      EXPECT_EQ(seen.warnings_read, warnings) << moment.name << ": the warning closed unread.";
      EXPECT_EQ(seen.oks, 1) << moment.name << ": the dialog closed before it was read.";
      EXPECT_EQ(seen.verdict, host::Verdict::kPass) << moment.name;
    }
  }
}

}  // namespace test
