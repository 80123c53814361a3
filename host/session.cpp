#include "host/session.h"

#include <chrono>
#include <optional>

#include "host/recorder.h"
#include "host/station.h"
#include "platform/system/clock.h"
#include "platform/system/text.h"

namespace host {
namespace {

double TimeCall(sim::Board& board, const LibraryCall& call) {
  sys::Clock& clock = sys::Use<sys::Clock>();
  const auto start = clock.Elapsed();
  board.WhilePluggedIn([&] { call(board.node()); });
  return std::chrono::duration<double>(clock.Elapsed() - start).count();
}

Session RunAttended(sim::Board& board, const LibraryCall& call, Recorder& recorder,
                    Station& station) {
  board.node().ShowCalibrationDialogs(true);  // A person wants to read each step and the result.
  double seconds = 0;
  station.Attend(recorder, [&] { seconds = TimeCall(board, call); });
  return {recorder.transcript(), seconds};
}

const char* UnitsOf(const Procedure& procedure) {
  const bool temperature = procedure.section == sim::Section::kTemperature ||
                           procedure.section == sim::Section::kTemperatureVoltage;
  return temperature ? "degrees" : "counts";
}

Verdict Judge(const Report& report) {
  if (report.endless || !report.transcript.Clipped().empty()) return Verdict::kFail;
  if (report.outcome == Outcome::kCancelled) return Verdict::kCancelled;
  const bool passed = report.outcome == Outcome::kCompleted && report.error_after <= report.limit;
  return passed ? Verdict::kPass : Verdict::kFail;
}

}  // namespace

Session RunSession(sim::Board& board, const LibraryCall& call, const sim::Routine& routine,
                   const SessionOptions& options) {
  Recorder recorder(options.narration, options.screenshot_folder);
  if (options.station != nullptr) return RunAttended(board, call, recorder, *options.station);

  static sys::VirtualClock clock;  // One for all sessions, so that a board's time never runs back.
  const sys::Installed<sys::Clock> virtual_time(clock);
  sim::Technician technician(board, routine, options.script, options.meddler);
  const ui::Desktop desktop(ui::Desktop::Screen::kOffscreen, kApplicationTitle, &technician,
                            &recorder);
  const double seconds = TimeCall(board, call);
  technician.Dismiss();
  return {recorder.transcript(), seconds, technician.finished_script(), technician.gave_up()};
}

Report Calibrate(const Procedure& procedure, sim::Board& board, const SessionOptions& options) {
  const double error_before = board.WorstError(procedure.section);
  Report report{RunSession(board, procedure.call, procedure.technician, options)};
  board.PowerCycle();
  report.outcome = procedure.outcome(report.transcript);
  report.error_before = error_before;
  report.error_after = board.WorstError(procedure.section);
  report.limit = board.Limit(procedure.section);
  report.verdict = Judge(report);
  if (options.station != nullptr) {
    options.station->Record(Summary(procedure, report), Details(procedure, report));
  }
  return report;
}

namespace {

// What the calibration of the input came to, where the procedure relies on one.
std::optional<Report> CalibrateInput(const Procedure& procedure, sim::Board& board,
                                     const SessionOptions& options) {
  if (!procedure.after_input) return std::nullopt;
  const Procedure& input = *FindProcedure(procedure.model, sim::Section::kInput);
  Report report = Calibrate(input, board, options);
  if (options.narration != nullptr) *options.narration << Summary(input, report) << '\n';
  return report;
}

}  // namespace

bool Prepare(const Procedure& procedure, sim::Board& board, const SessionOptions& options) {
  const std::optional<Report> input = CalibrateInput(procedure, board, options);
  return !input || input->verdict == Verdict::kPass;
}

namespace {

Report CalibrateBothPhases(const Procedure& procedure, sim::Board& board,
                           const SessionOptions& options, const std::function<void()>& ahead) {
  const double error_before = board.WorstError(procedure.section);
  const std::optional<Report> input = CalibrateInput(procedure, board, options);
  if (!input || input->verdict == Verdict::kPass) {
    if (ahead) ahead();
    return Calibrate(procedure, board, options);
  }
  Report report = *input;
  report.error_before = error_before;
  report.error_after = board.WorstError(procedure.section);
  report.limit = board.Limit(procedure.section);
  if (options.station != nullptr) {
    options.station->Record(Summary(procedure, report), Details(procedure, report));
  }
  return report;
}

}  // namespace

Report CalibrateInFull(const Procedure& procedure, sim::Board& board, const SessionOptions& options,
                       const std::function<void()>& ahead) {
  const Report report = CalibrateBothPhases(procedure, board, options, ahead);
  if (std::ostream* narration = options.narration) {
    for (const std::string& text : report.transcript.Clipped()) {
      *narration << "This text did not fit its control: " << text << '\n';
    }
    if (report.endless) *narration << "The run did not end by itself.\n";
    *narration << Summary(procedure, report) << '\n';
  }
  return report;
}

std::string Summary(const Procedure& procedure, const Report& report) {
  constexpr const char* kVerdicts[] = {"PASS", "FAIL", "CANCELLED"};
  return sys::Format("%s: %s, worst error %.2f -> %.2f %s, %.1f s of board time",
                     procedure.Name().c_str(), kVerdicts[static_cast<int>(report.verdict)],
                     report.error_before, report.error_after, UnitsOf(procedure),
                     report.board_seconds);
}

std::string Details(const Procedure& procedure, const Report& report) {
  std::string details = sys::Format("The limit is %.2f %s.", report.limit, UnitsOf(procedure));
  if (!report.transcript.Clipped().empty()) details += " A text did not fit its control.";
  if (report.endless) details += " The run did not end by itself.";
  return details;
}

}  // namespace host
