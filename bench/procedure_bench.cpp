// Runs procedures unattended on many boards, and prints for each the mean board time and processor
// time, their ratio, and the errors beside the limit.
//
//   procedure_bench [SEEDS [PREFIX]]     seeds 1 to SEEDS, of the procedures whose name starts so

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "host/session.h"

namespace {

bool Measure(const host::Procedure& procedure, int seeds) {
  double board_seconds = 0;
  double processor_seconds = 0;
  double least_before = std::numeric_limits<double>::infinity();
  double worst_after = 0;
  double limit = 0;
  std::string failed;
  for (int seed = 1; seed <= seeds; ++seed) {
    const auto board = procedure.make_board(seed);
    const bool ready = host::Prepare(procedure, *board);
    const std::clock_t start = std::clock();
    const host::Report report = host::Calibrate(procedure, *board);
    processor_seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    board_seconds += report.board_seconds;
    least_before = std::min(least_before, report.error_before);
    worst_after = std::max(worst_after, report.error_after);
    limit = report.limit;
    if (!ready || report.verdict != host::Verdict::kPass) failed += " " + std::to_string(seed);
  }
  char ratio[16] = "-";  // Some wizards never wait for the board.
  if (board_seconds > 0) {
    std::snprintf(ratio, sizeof ratio, "%.3f", 100 * processor_seconds / board_seconds);
  }
  std::printf("%-34s %9.1f %9.4f %8s %9.3f %9.3f %9.3f%s%s\n", procedure.Name().c_str(),
              board_seconds / seeds, processor_seconds / seeds, ratio, least_before, worst_after,
              limit, failed.empty() ? "" : "  failed seeds:", failed.c_str());
  std::fflush(stdout);
  return failed.empty();
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 1;
  const std::string prefix = argc > 2 ? argv[2] : "";

  // The window system starts on first use, which is no procedure's own time.
  const host::Procedure& first = host::Procedures().front();
  host::Calibrate(first, *first.make_board(1));

  std::printf("%-34s %9s %9s %8s %9s %9s %9s\n", "procedure", "board s", "cpu s", "cpu %",
              "best from", "worst to", "limit");
  bool passed = true;
  for (const host::Procedure& procedure : host::Procedures()) {
    if (procedure.Name().starts_with(prefix)) passed = Measure(procedure, seeds) && passed;
  }
  return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
