// The faults that the library has no means to see, each shown on a board: the run states a success
// though the board, judged by its hidden truth, is outside its limit. Beside them, the procedures
// that do see the same fault, so that the line between the two stays where it is said to be.

#include <cstdint>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/tov_node/log_capture.h"
#include "tests/support/runs.h"

namespace {

// A fault, and whether it struck in the run. Where that is null, the fault is a condition set
// before the run, and struck where the same board without it ends right.
struct Strike {
  std::function<void(sim::Board&)> give;
  std::function<bool(sim::Board&)> struck = {};
};

struct Fault {
  const char* procedure;  // As `tovcal list` names it.
  const char* what;
  Strike strike;
  // Where the run sees the fault: words of the failure that it states, or of the rejection that it
  // logs. Null where the library cannot see it, and states a success of a wrong board.
  const char* seen_by = nullptr;
  // A Vemrin reads its input's codes a second time in the first output run of a process. Every
  // later run, as in a host that calibrates more than one board, reads them once.
  bool after_a_run = false;
  // Where not the procedure's own, the technician.
  sim::Routine technician = {};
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

// Every stored reference voltage reads `ratio` times the true one, near enough to pass for it.
Strike Misstate(double ratio) {
  return {[=](sim::Board& board) { ASSERT_TRUE(board.MisstateReferences(ratio)); }};
}

// The source gives `ratio` times the voltage that the technician sets it to.
Strike MiscalibrateSource(double ratio) {
  return {[=](sim::Board& board) { board.bench().MiscalibrateSource(ratio); }};
}

Strike Untouched() {
  return {[](sim::Board&) {}};
}

// What a reference engine logs as it throws out a scan: the mean and the first stray sample.
constexpr char kStray[] = "  Sample(";
// What a progress dialog says of a run that failed.
constexpr char kIncomplete[] = "Calibration Incomplete";

const Fault kFaults[] = {
    // A stored reference voltage that is wrong by less than any plausibility test allows.
    {"GlumarB input", "a Glumar's references, 0.1 % high", Misstate(1.001)},
    {"GlumarG input", "a GlumarG's references, 0.3 % high", Misstate(1.003)},
    {"VemrinB input", "a Vemrin's references, 0.1 % high", Misstate(1.001)},
    {"JovarkKe input", "a Jovark's references, 0.1 % high", Misstate(1.001)},
    {"HobrinQ input", "a HobrinQ's references, 0.1 % high", Misstate(1.001)},
    {"ZunketA input", "a ZunketA's references, 0.1 % high", Misstate(1.001)},
    {"LudremA input", "a LudremA's references, 0.1 % high", Misstate(1.001)},
    {"USB-117 input", "an older USB device's CAL voltage, 0.2 % high", Misstate(1.002)},
    {"HobrinM input", "a HobrinM's CAL voltage, 0.2 % high", Misstate(1.002)},
    {"ZunketB-vox-153 input", "a vox ZunketB's references, 0.1 % high", Misstate(1.001)},
    {"ZunketB-vo-189 input", "a vo ZunketB's references, 0.1 % high", Misstate(1.001)},
    // One glitched conversion among those that a plain mean takes.
    {"PCMFendrilAw input", "a wizard's first reading", Glitch(0, 0x8000)},
    {"UlvaskE input", "a wizard's first reading", Glitch(0, 0x800)},
    {"PCMFendrilA input", "a field calibration's first reading", Glitch(0, 0x800)},
    {"PCMFendrilAV input", "a field calibration's first reading", Glitch(0, 0x800)},
    {"USB-117 input", "an older USB device's first reading", Glitch(0, 0x800)},
    {"HobrinM input", "a HobrinM's first reading", Glitch(0, 0x800)},
    {"ZunketA-vox input", "a ZunketA's reading in a scan", Glitch(71000, 0x8000)},
    {"ZunketA-vo input", "a ZunketA's reading in a scan", Glitch(71000, 0x8000)},
    {"ZunketB-vox-153 input", "a ZunketB's reading in a scan", Glitch(35500, 0x8000)},
    {"ZunketB-vo-153 input", "a ZunketB's reading in a scan", Glitch(86100, 0x8000)},
    {"VemrinB input", "a Vemrin's reading in a search", Glitch(261000, 0x8000)},
    {"GlumarCw input", "a GlumarCw's reading in a search", Glitch(9866, 0x8000)},
    {"JovarkKe output", "a JovarkKe's reading of an output", Glitch(354933, 0x8000)},
    // An input that misreads an output once, as its run measures it.
    {"VemrinB output", "the first reading of an output", Glitch(0, 0x8000)},
    {"VemrinF output", "a reading of an output", Glitch(25600, 0x8000)},
    // The reference engines throw out a scan with strays.
    {"HobrinQ input", "a HobrinQ's first reading", Glitch(0, 0x8000), kStray},
    {"HobrinK-130 input", "a HobrinK's reading after its warm-up", Glitch(21000, 0x800), kStray},
    {"ZunketA input", "a ZunketA's first reading", Glitch(0, 0x8000), kStray},
    {"LudremA input", "a LudremA's first reading", Glitch(0, 0x8000), kStray},
    // A calibration memory that misreads the input's codes once, as an output run loads them.
    {"VemrinA output", "a fine offset code of the input", Misread(163, 0x10), nullptr, true},
    {"VemrinC output", "a fine offset code of the input", Misread(163, 0x10), nullptr, true},
    {"VemrinD output", "a fine offset code of the input", Misread(163, 0x10), nullptr, true},
    // An erased reference word that the run takes as a code.
    {"MorvekBw output", "the second reference DAC's word for 0 to 10 V", Erase(104)},
    {"MorvekBw output", "the first reference DAC's word for 0 to 10 V", Erase(1), kIncomplete},
    // A careless technician.
    {"UlvaskE input", "a wizard's voltages, 2 % low", MiscalibrateSource(0.98)},
    {"PCMFendrilAw input", "a wizard's voltages, 2 % low", MiscalibrateSource(0.98)},
    {"UlvaskA input", "a sheet closed with OK at its first page", Untouched(), nullptr, false,
     sim::AcceptEverything},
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
  host::Procedure procedure = own;
  if (fault.technician) procedure.technician = fault.technician;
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
