#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "host/procedure.h"

namespace host {

class Station;

struct SessionOptions {
  // Where a person works at the display, in real time. Without one the technician does, on a
  // virtual clock.
  Station* station = nullptr;
  std::ostream* narration = nullptr;
  std::string screenshot_folder = {};
  // For tests: what the technician does before the usual routine, and who interferes with it.
  sim::Routine script = {};
  sim::Meddler meddler = {};
};

struct Session {
  Transcript transcript;
  double board_seconds = 0;
  bool finished_script = true;
  bool endless = false;  // The technician had to end it.
};

// Makes one call into the library, with the board plugged in and somebody at the screen.
Session RunSession(sim::Board& board, const LibraryCall& call, const sim::Routine& routine,
                   const SessionOptions& options = {});

enum class Verdict { kPass, kFail, kCancelled };

struct Report : Session {
  Outcome outcome = Outcome::kCancelled;
  // A pass needs the library to have stated a success, the board to be within its limit after a
  // power cycle, and every text to have fitted its control.
  Verdict verdict = Verdict::kFail;
  double error_before = 0;
  double error_after = 0;
  double limit = 0;
  // Where a person chose only some of the channels: bit c for channel c. The errors are then those
  // of the chosen channels, and a pass needs the others to be as the run found them.
  std::optional<unsigned> chosen_channels = std::nullopt;
  bool others_changed = false;
};

// Runs the procedure on the board as it is, and judges the board by its own truth.
Report Calibrate(const Procedure& procedure, sim::Board& board, const SessionOptions& options = {});

// Calibrates the input first where the procedure relies on it. Returns whether the board is ready.
bool Prepare(const Procedure& procedure, sim::Board& board, const SessionOptions& options = {});

// Runs the whole procedure: the input first where the procedure relies on it, and then, once that
// has passed and `ahead` is done, the procedure's own run. The report is the procedure's, whatever
// phase the run stopped in: where its own run never began, it bears the input's verdict, and the
// board's error in the procedure's section as it stands. The narration ends with its summary.
Report CalibrateInFull(const Procedure& procedure, sim::Board& board,
                       const SessionOptions& options = {}, const std::function<void()>& ahead = {});

// "GlumarB input: PASS, worst error 14.20 -> 0.31 counts, 94.3 s of board time"; after a run on
// some channels, "... 0.31 counts on channels 0 and 3, in 94.3 s ...".
std::string Summary(const Procedure& procedure, const Report& report);
// What else the verdict rests on: "The limit is 0.55 counts.", and why it failed where the board's
// error does not tell: "A channel not chosen changed."
std::string Details(const Procedure& procedure, const Report& report);

}  // namespace host
