// Faults beyond what the census shows: a try that its spread does not make, and the words with
// which a run that sees its fault states the failure or logs the rejection.

#include <cstdint>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/tov_node/log_capture.h"
#include "tests/end_to_end/census.h"
#include "tests/support/runs.h"

namespace {

// A fault, and whether it struck in the run. Where that is null, the fault is a condition set
// before the run, and struck where the same board without it ends right.
struct Strike {
  std::function<void(sim::Board&)> give;
  std::function<bool(sim::Board&)> struck = {};
};

using test::census::Kind;

struct Fault {
  const char* procedure;  // As `tovcal list` names it.
  Kind kind;
  const char* what;
  Strike strike;
  // Where the run sees the fault: words of the failure that it states, or of the rejection that it
  // logs. Null where the library cannot see it, and states a success of a wrong board.
  const char* seen_by = nullptr;
  // A Vemrin reads its input's codes a second time in the first output run of a process. Every
  // later run, as in a host that calibrates more than one board, reads them once.
  bool after_a_run = false;
  // The deep census makes this try too, though not its spread in CI.
  bool within_the_census = false;
};

// The conversion after `skip` more has its bit `flip` flipped.
Strike Glitch(int skip, std::uint16_t flip) {
  return {[=](sim::Board& board) { board.adc()->Glitch(skip, flip); },
          [](sim::Board& board) { return board.adc()->Glitched(); }};
}

// The first read of the byte at `byte` of `Stored()` in the run has its bit `flip` flipped.
Strike Misread(unsigned byte, std::uint8_t flip) {
  return {[=](sim::Board& board) {  // A memory of 16-bit words, low byte first.
            board.read_fault()->Arm(byte / 2, static_cast<std::uint16_t>(flip << 8 * (byte % 2)));
          },
          [](sim::Board& board) { return board.read_fault()->Happened(); }};
}

// Word `word` of the calibration memory reads as erased.
Strike Erase(unsigned word) {
  return {[=](sim::Board& board) {
    std::vector<std::uint8_t> bytes = board.Stored();
    bytes.at(2 * word) = bytes.at(2 * word + 1) = 0xFF;
    board.Restore(bytes);
  }};
}

// What a reference engine logs as it throws out a scan: the mean and the first stray sample.
constexpr char kStray[] = "  Sample(";
// What a progress dialog says of a run that failed.
constexpr char kIncomplete[] = "Calibration Incomplete";

const Fault kFaults[] = {
    // A glitch in a scan that the census's points of glitches do not reach.
    {"ZunketA-vox input", Kind::kGlitch, "conversion 71001 of its run glitched by bit 15",
     Glitch(71000, 0x8000)},
    {"ZunketA-vo input", Kind::kGlitch, "conversion 71001 of its run glitched by bit 15",
     Glitch(71000, 0x8000)},
    // A calibration memory that misreads a fine offset code of the input as an output run loads
    // it, in a process that has calibrated a board before.
    {"VemrinA output", Kind::kMemoryMisread,
     "byte 163 misread by bit 4 at its first read, in a process's second run", Misread(163, 0x10),
     nullptr, true, true},
    // The reference engines throw out a scan with strays, and log it.
    {"HobrinQ input", Kind::kGlitch, "a HobrinQ's first reading", Glitch(0, 0x8000), kStray},
    {"HobrinK-130 input", Kind::kGlitch, "a HobrinK's reading after its warm-up",
     Glitch(21000, 0x800), kStray},
    {"ZunketA input", Kind::kGlitch, "a ZunketA's first reading", Glitch(0, 0x8000), kStray},
    {"LudremA input", Kind::kGlitch, "a LudremA's first reading", Glitch(0, 0x8000), kStray},
    // An erased word of the first reference DAC is stated as a failure.
    {"MorvekBw output", Kind::kErasedWord, "the first reference DAC's word for 0 to 10 V", Erase(1),
     kIncomplete},
};

class UnseenFault : public testing::TestWithParam<Fault> {};

TEST_P(UnseenFault, StatesSuccessOnlyWhereTheLibraryCannotSeeIt) {
  const Fault& fault = GetParam();
  const host::Procedure& own = [&]() -> const host::Procedure& {
    for (const host::Procedure* each : test::AllProcedures()) {
      if (each->Name() == fault.procedure) return *each;
    }
    throw std::invalid_argument(fault.procedure);
  }();
  const host::Procedure& procedure = own;
  if (fault.after_a_run) host::Calibrate(procedure, *test::ReadyBoard(procedure, /*seed=*/2));
  const auto board = test::ReadyBoard(procedure, /*seed=*/2);
  fault.strike.give(*board);
  std::ostringstream trace;
  const host::Report report = [&] {
    const tov_node::LogCapture capture(trace);
    return host::Calibrate(procedure, *board);
  }();
  if (fault.strike.struck) {
    EXPECT_TRUE(fault.strike.struck(*board)) << fault.what << ": it never struck";
  } else {
    const host::Report sound = host::Calibrate(own, *test::ReadyBoard(own, /*seed=*/2));
    EXPECT_TRUE(test::StatedSuccess(procedure, sound) && sound.error_after <= sound.limit)
        << fault.what << ": the board does not end right without the fault either";
  }
  const bool wrong_success =
      test::StatedSuccess(procedure, report) && report.error_after > report.limit;
  EXPECT_EQ(wrong_success, fault.seen_by == nullptr)
      << fault.what << ": worst error " << report.error_after << " against a limit of "
      << report.limit;
  if (fault.seen_by == nullptr) return;
  EXPECT_TRUE(report.transcript.Said(fault.seen_by) ||
              trace.str().find(fault.seen_by) != std::string::npos)
      << fault.what << ": the run neither said nor logged \"" << fault.seen_by << "\"";
}

INSTANTIATE_TEST_SUITE_P(, UnseenFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) {
                           return test::TestName(std::string(info.param.procedure) + "_" +
                                                 std::to_string(info.index));
                         });

}  // namespace

namespace test::census {

std::vector<Taker> BeyondTheTries() {
  std::vector<Taker> takers;
  for (const Fault& fault : kFaults) {
    if (fault.seen_by == nullptr) {
      takers.push_back({fault.procedure, fault.kind, fault.what, !fault.within_the_census});
    }
  }
  return takers;
}

}  // namespace test::census
