#include "host/session.h"

#include <chrono>

#include "host/bench_window.h"
#include "host/recorder.h"
#include "platform/system/clock.h"
#include "platform/system/text.h"

namespace host {
namespace {

constexpr char kApplicationTitle[] = "tovcal";

double TimeCall(sim::Board& board, const LibraryCall& call) {
  sys::Clock& clock = sys::Use<sys::Clock>();
  const auto start = clock.Elapsed();
  board.WhilePluggedIn([&] { call(board.node()); });
  return std::chrono::duration<double>(clock.Elapsed() - start).count();
}

Session RunAttended(sim::Board& board, const LibraryCall& call, Recorder& recorder) {
  const ui::Desktop desktop(ui::Desktop::Screen::kDisplay, kApplicationTitle, nullptr, &recorder);
  board.node().ShowCalibrationDialogs(true);  // A person wants to read each step and the result.
  BenchWindow bench(board);
  bench.ShowBeside();
  const double seconds = TimeCall(board, call);
  return {recorder.transcript(), seconds};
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
  if (options.attended) return RunAttended(board, call, recorder);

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
  return report;
}

bool Prepare(const Procedure& procedure, sim::Board& board, const SessionOptions& options) {
  if (!procedure.after_input) return true;
  const Procedure& input = *FindProcedure(procedure.model, sim::Section::kInput);
  const Report report = Calibrate(input, board, options);
  if (options.narration != nullptr) *options.narration << Summary(input, report) << '\n';
  return report.verdict == Verdict::kPass;
}

std::string Summary(const Procedure& procedure, const Report& report) {
  constexpr const char* kVerdicts[] = {"PASS", "FAIL", "CANCELLED"};
  const bool temperature = procedure.section == sim::Section::kTemperature ||
                           procedure.section == sim::Section::kTemperatureVoltage;
  return sys::Format("%s: %s, worst error %.2f -> %.2f %s, %.1f s of board time",
                     procedure.Name().c_str(), kVerdicts[static_cast<int>(report.verdict)],
                     report.error_before, report.error_after, temperature ? "degrees" : "counts",
                     report.board_seconds);
}

}  // namespace host
