/*
 * Turns the words of a command line into a listing or one calibration run, and the outcome into an
 * exit status. A run goes through three steps: parsing fills a request, the resources it names are
 * checked or opened, and then the board is made and calibrated. The first two steps hand back a
 * complaint as text, and the first complaint ends the command before any board exists. The trace
 * stream is opened in the second step and written in the third, so RunCommand owns it across both.
 */
#include "host/command_line.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "framework/updaters.h"
#include "host/session.h"
#include "host/station.h"
#include "platform/system/text.h"
#include "platform/tov_node/log_capture.h"

namespace host {
namespace {

// kNotPassed means that a run took place and its verdict was not a pass; kWrongUse means that none
// was started.
constexpr int kPassed = 0;
constexpr int kNotPassed = 1;
constexpr int kWrongUse = 2;

constexpr char kUsage[] = R"(usage: tovcal list
       tovcal calibrate MODEL SECTION [OPTIONS]

SECTION is input, output, temperature or temperature-voltage.
  --unattended        no display: a simulated technician answers, on a virtual clock
  --seed N            which board comes off the shelf (default 1)
  --trace FILE        write the library's log stream
  --screenshots DIR   save a PNG of every dialog and page shown
  --adc-file FILE     register a file of analog-input coefficients
  --dac-file FILE     register a file of analog-output coefficients
  --vref-file FILE    register a file of reference voltages
)";

// What is wrong with the command line, if anything.
using Complaint = std::optional<std::string>;

// An empty path stands for an option not given, which is why Parse refuses empty values.
// RunProcedure dereferences procedure unchecked, so a request may go there only after Parse has
// returned no complaint.
struct Request {
  const Procedure* procedure = nullptr;
  bool unattended = false;
  std::uint32_t seed = 1;
  std::string trace;
  std::string screenshots;
  std::string adc_file;
  std::string dac_file;
  std::string vref_file;
};

Complaint ParseProcedure(const std::string& model, const std::string& section, Request& request) {
  // Checked apart from the section, so that a mistyped model is not reported as a missing section.
  if (std::ranges::count(Procedures(), model, &Procedure::model) == 0) {
    return "unknown model '" + model + "'; see 'tovcal list'";
  }
  // The pointer stays null both when the word names no section and when the lookup finds none for
  // this model.
  for (const sim::Section candidate : kSections) {
    if (section == SectionName(candidate)) request.procedure = FindProcedure(model, candidate);
  }
  if (request.procedure != nullptr) return std::nullopt;
  return model + " has no section '" + section + "'; see 'tovcal list'";
}

Complaint ParseSeed(const std::string& text, std::uint32_t& seed) {
  const char* end = text.data() + text.size();
  // Comparing stop with end refuses trailing characters, as in "12x". A minus sign does not parse
  // for an unsigned type, and 4294967296 gives a range error.
  const auto [stop, error] = std::from_chars(text.data(), end, seed);
  if (error == std::errc() && stop == end) return std::nullopt;
  return "--seed takes a whole number from 0 to 4294967295, not '" + text + "'";
}

Complaint Parse(const std::vector<std::string>& arguments, Request& request) {
  // Kept as text until the loop is done, so the default takes the same path as a typed seed, and
  // the last of several --seed options counts.
  std::string seed = "1";
  const std::map<std::string, std::string*> valued = {
      {"--seed", &seed},
      {"--trace", &request.trace},
      {"--screenshots", &request.screenshots},
      {"--adc-file", &request.adc_file},
      {"--dac-file", &request.dac_file},
      {"--vref-file", &request.vref_file},
  };
  std::vector<std::string> names;
  // Word 0 is the command itself.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--unattended") {
      request.unattended = true;
    } else if (valued.contains(word)) {
      // Steps onto the value, whatever it starts with: "--seed -1" is refused by ParseSeed, not as
      // an unknown option.
      if (++i == arguments.size() || arguments[i].empty()) return word + " needs a value";
      *valued.at(word) = arguments[i];
    } else if (word.starts_with('-')) {
      return "unknown option '" + word + "'; see 'tovcal --help'";
    } else {
      names.push_back(word);
    }
  }
  if (names.size() != 2) return "calibrate takes a MODEL and a SECTION; see 'tovcal list'";
  if (Complaint complaint = ParseProcedure(names[0], names[1], request)) return complaint;
  return ParseSeed(seed, request.seed);
}

// The checks that change nothing on disk come first, and the trace, whose opening empties an
// existing file, comes last: an earlier complaint leaves an old trace intact.
Complaint OpenResources(const Request& request, std::ofstream& trace) {
  std::error_code error;
  for (const std::string& path : {request.adc_file, request.dac_file, request.vref_file}) {
    if (path.empty()) continue;
    if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path)) {
      return "cannot read the file '" + path + "'";
    }
  }
  if (!request.unattended && !ui::Desktop::HasDisplay()) {
    return "there is no display; use --unattended";
  }
  if (!request.screenshots.empty()) {
    std::filesystem::create_directories(request.screenshots, error);
    if (error) return "cannot make the folder '" + request.screenshots + "'";
  }
  if (!request.trace.empty()) {
    trace.open(request.trace);
    if (!trace) return "cannot write the file '" + request.trace + "'";
  }
  return std::nullopt;
}

template <class Updater>
void Register(const std::string& path) {
  if (path.empty()) return;
  [[maybe_unused]] const Updater registration(path);
}

int RunInFull(const Request& request, const Procedure& procedure, sim::Board& board,
              SessionOptions& options) {
  // The files are the procedure's own, and the pictures those of its own run.
  const Report report = CalibrateInFull(procedure, board, options, [&] {
    Register<dqADCUpdater>(request.adc_file);
    Register<dqDACUpdater>(request.dac_file);
    Register<dqVRefUpdater>(request.vref_file);
    options.screenshot_folder = request.screenshots;
  });
  return report.verdict == Verdict::kPass ? kPassed : kNotPassed;
}

// Destruction runs in reverse order of declaration: the station goes before the board it was built
// on, and the capture goes last, so it is in place throughout the run and the teardown.
int RunProcedure(const Request& request, std::ofstream& trace, std::ostream& output) {
  std::optional<tov_node::LogCapture> capture;
  if (trace.is_open()) capture.emplace(trace);

  const Procedure& procedure = *request.procedure;
  const auto board = procedure.make_board(request.seed);
  std::optional<Station> station;
  if (!request.unattended) station.emplace(*board);
  SessionOptions options{.station = station ? &*station : nullptr, .narration = &output};
  const int status = RunInFull(request, procedure, *board, options);
  // The status is already settled here, so showing the result cannot change it.
  output.flush();
  if (station) station->ShowResult();  // What was printed last.
  return status;
}

void List(std::ostream& output) {
  for (const Procedure& procedure : Procedures()) {
    output << sys::Format("%-20s %-20s %s\n", procedure.model.c_str(),
                          SectionName(procedure.section), procedure.description.c_str());
  }
}

}  // namespace

int RunCommand(const std::vector<std::string>& arguments, std::ostream& output,
               std::ostream& errors) {
  const std::string command = arguments.empty() ? "" : arguments.front();
  // This general complaint stands when no branch below matches, as for no words at all or "list"
  // with extra ones; "calibrate" replaces it with its own.
  Complaint complaint = "expected 'list' or 'calibrate MODEL SECTION'; see 'tovcal --help'";
  if (command == "--help") {
    output << kUsage;
    return kPassed;
  }
  if (command == "list" && arguments.size() == 1) {
    List(output);
    return kPassed;
  }
  if (command == "calibrate") {
    Request request;
    std::ofstream trace;
    complaint = Parse(arguments, request);
    if (!complaint) complaint = OpenResources(request, trace);
    if (!complaint) return RunProcedure(request, trace, output);
  }
  errors << "tovcal: " << *complaint << '\n';
  return kWrongUse;
}

}  // namespace host
