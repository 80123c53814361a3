/*
 * Runs calibration procedures on a board and judges what they left behind. RunSession makes one
 * library call with either a person at a station or a simulated technician answering the windows,
 * and returns the transcript and the time taken. Calibrate measures the board before and after
 * such a call and derives the verdict, while CalibrateInFull puts the input's calibration first
 * where the procedure relies on it. Summary and Details put a finished report into words, so the
 * verdict has to be set before they are called.
 */
#include "host/session.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ranges>
#include <vector>

#include "host/recorder.h"
#include "host/station.h"
#include "platform/system/clock.h"
#include "platform/system/text.h"

namespace host {
namespace {

// The time comes from whichever clock is in use when the call starts, so it is virtual in a
// technician's session. It includes what WhilePluggedIn itself spends around the call.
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
  // Attend runs the work before it returns, so seconds is filled in by the next line. The
  // Session's other fields keep their defaults: an attended run is never reported as endless.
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
  if (report.others_changed) return Verdict::kFail;
  if (report.outcome == Outcome::kCancelled) return Verdict::kCancelled;
  const bool passed = report.outcome == Outcome::kCompleted && report.error_after <= report.limit;
  return passed ? Verdict::kPass : Verdict::kFail;
}

// Which channels the person chose, where the last choice that was taken, a window closed with OK
// with a box for each channel, left some out.
std::optional<unsigned> ChosenChannels(const Transcript& transcript, std::size_t channels) {
  for (const Transcript::Entry& entry : transcript.entries | std::views::reverse) {
    // A window that never closed has no result, which compares unequal to kOk, so it is skipped
    // too.
    if (entry.result != ui::kOk) continue;
    std::vector<bool> boxes;
    for (const ui::ControlView& control : entry.window.controls) {
      if (control.kind == ui::Kind::kCheckBox && control.visible) boxes.push_back(control.checked);
    }
    if (boxes.empty()) continue;
    // Stops instead of trying older windows: once the last choice covers all channels, an earlier
    // partial one must not count.
    if (boxes.size() != channels || std::ranges::count(boxes, true) == std::ssize(boxes)) break;
    unsigned chosen = 0;
    // The position of a box gives its channel: with boxes 0 and 3 of four ticked, the result is 1
    // | 8 = 9.
    for (std::size_t box = 0; box < boxes.size(); ++box) chosen |= unsigned{boxes[box]} << box;
    return chosen;
  }
  return std::nullopt;
}

// The worst of the chosen channels' errors.
double WorstOf(const std::vector<double>& errors, unsigned chosen) {
  // Starting from 0 relies on the errors being magnitudes, as a negative one would never be
  // picked.
  double worst = 0;
  for (std::size_t channel = 0; channel < errors.size(); ++channel) {
    if ((chosen >> channel & 1) != 0) worst = std::max(worst, errors[channel]);
  }
  return worst;
}

// Judges a run on some channels by those, and by the others being left as they were.
void JudgeTheChosen(const std::vector<double>& before, const std::vector<double>& after,
                    Report& report) {
  report.chosen_channels = ChosenChannels(report.transcript, before.size());
  // Without a partial choice the report keeps the errors of the whole section that Calibrate put
  // there.
  if (!report.chosen_channels || after.size() != before.size()) return;
  const unsigned chosen = *report.chosen_channels;
  report.error_before = WorstOf(before, chosen);
  report.error_after = WorstOf(after, chosen);
  for (std::size_t channel = 0; channel < before.size(); ++channel) {
    // Compared exactly, with no tolerance, so the least change in an unchosen channel's error
    // counts.
    if ((chosen >> channel & 1) == 0 && after[channel] != before[channel]) {
      report.others_changed = true;
    }
  }
}

// "channel 2", "channels 0 and 3", "channels 0, 1 and 4"
std::string ChannelList(unsigned chosen) {
  std::vector<int> channels;
  // Ends when no higher bit is left: for 9 it collects 0 and 3 and stops at 4.
  for (int channel = 0; chosen >> channel != 0; ++channel) {
    if ((chosen >> channel & 1) != 0) channels.push_back(channel);
  }
  std::string list = channels.size() == 1 ? "channel " : "channels ";
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const bool last = i + 1 == channels.size();
    list += (i == 0 ? "" : last ? " and " : ", ") + std::to_string(channels[i]);
  }
  return list;
}

}  // namespace

Session RunSession(sim::Board& board, const LibraryCall& call, const sim::Routine& routine,
                   const SessionOptions& options) {
  Recorder recorder(options.narration, options.screenshot_folder);
  // Returns before the virtual clock is installed, so a person works in real time. The routine,
  // the script and the meddler play no part here.
  if (options.station != nullptr) return RunAttended(board, call, recorder, *options.station);

  static sys::VirtualClock clock;  // One for all sessions, so that a board's time never runs back.
  const sys::Installed<sys::Clock> virtual_time(clock);
  sim::Technician technician(board, routine, options.script, options.meddler);
  // Declared after the technician and the recorder, to which it holds pointers, so that it is
  // destroyed before them.
  const ui::Desktop desktop(ui::Desktop::Screen::kOffscreen, kApplicationTitle, &technician,
                            &recorder);
  const double seconds = TimeCall(board, call);
  technician.Dismiss();
  return {recorder.transcript(), seconds, technician.finished_script(), technician.gave_up()};
}

Report Calibrate(const Procedure& procedure, sim::Board& board, const SessionOptions& options) {
  // Has to be read before the run, which changes the board.
  const double error_before = board.WorstError(procedure.section);
  const auto channel_errors = [&] {
    return procedure.channel_errors ? procedure.channel_errors(board) : std::vector<double>{};
  };
  const std::vector<double> channels_before = channel_errors();
  Report report{RunSession(board, procedure.call, procedure.technician, options)};
  // The errors are measured only after this, so that they show what the board keeps across a
  // restart.
  board.PowerCycle();
  report.outcome = procedure.outcome(report.transcript);
  report.error_before = error_before;
  report.error_after = board.WorstError(procedure.section);
  report.limit = board.Limit(procedure.section);
  // Replaces the section's errors with those of the chosen channels, so it must come after they
  // are set and before Judge reads them.
  if (!channels_before.empty()) JudgeTheChosen(channels_before, channel_errors(), report);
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
  // An empty result means that no input calibration was needed, not that one failed.
  if (!procedure.after_input) return std::nullopt;
  // The result is dereferenced as it is, so a model with a procedure marked after_input needs an
  // input procedure too.
  const Procedure& input = *FindProcedure(procedure.model, sim::Section::kInput);
  Report report = Calibrate(input, board, options);
  if (options.narration != nullptr) *options.narration << Summary(input, report) << '\n';
  return report;
}

}  // namespace

bool Prepare(const Procedure& procedure, sim::Board& board, const SessionOptions& options) {
  const std::optional<Report> input = CalibrateInput(procedure, board, options);
  // A cancelled input leaves the board as unready as a failed one.
  return !input || input->verdict == Verdict::kPass;
}

namespace {

Report CalibrateBothPhases(const Procedure& procedure, sim::Board& board,
                           const SessionOptions& options, const std::function<void()>& ahead) {
  // Taken before the input's calibration, which can shift this section's error as well. Only the
  // report of a run that stopped at the input uses it; otherwise Calibrate takes its own reading
  // after the input has passed.
  const double error_before = board.WorstError(procedure.section);
  const std::optional<Report> input = CalibrateInput(procedure, board, options);
  if (!input || input->verdict == Verdict::kPass) {
    if (ahead) ahead();
    return Calibrate(procedure, board, options);
  }
  // The verdict, transcript and time stay the input's; only the errors and the limit become those
  // of this procedure's section.
  Report report = *input;
  report.error_before = error_before;
  report.error_after = board.WorstError(procedure.section);
  report.limit = board.Limit(procedure.section);
  if (options.station != nullptr) {
    // Replaces the input's result, which Calibrate has already recorded, since the station keeps
    // only the latest.
    options.station->Record(Summary(procedure, report), Details(procedure, report));
  }
  return report;
}

}  // namespace

Report CalibrateInFull(const Procedure& procedure, sim::Board& board, const SessionOptions& options,
                       const std::function<void()>& ahead) {
  const Report report = CalibrateBothPhases(procedure, board, options, ahead);
  if (std::ostream* narration = options.narration) {
    // Where the input passed, its own texts need no mention here, because Judge fails a run with a
    // clipped text.
    for (const std::string& text : report.transcript.Clipped()) {
      *narration << "This text did not fit its control: " << text << '\n';
    }
    if (report.endless) *narration << "The run did not end by itself.\n";
    *narration << Summary(procedure, report) << '\n';
  }
  return report;
}

std::string Summary(const Procedure& procedure, const Report& report) {
  // Indexed by Verdict, so the order must follow that enum.
  constexpr const char* kVerdicts[] = {"PASS", "FAIL", "CANCELLED"};
  // The time stands apart from a list of channels, which has commas of its own.
  const std::string on =
      report.chosen_channels ? " on " + ChannelList(*report.chosen_channels) + ", in" : ",";
  return sys::Format("%s: %s, worst error %.2f -> %.2f %s%s %.1f s of board time",
                     procedure.Name().c_str(), kVerdicts[static_cast<int>(report.verdict)],
                     report.error_before, report.error_after, UnitsOf(procedure), on.c_str(),
                     report.board_seconds);
}

std::string Details(const Procedure& procedure, const Report& report) {
  std::string details = sys::Format("The limit is %.2f %s.", report.limit, UnitsOf(procedure));
  if (!report.transcript.Clipped().empty()) details += " A text did not fit its control.";
  if (report.endless) details += " The run did not end by itself.";
  if (report.others_changed) details += " A channel not chosen changed.";
  return details;
}

}  // namespace host
