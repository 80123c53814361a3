// The faults that the library has no means to see, each shown on a board: the run states a success
// though the board, judged by its hidden truth, is outside its limit. Beside them, the procedures
// that do see the same fault, so that the line between the two stays where it is said to be.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/support/runs.h"

namespace {

struct Fault {
  const char* procedure;  // As `tovcal list` names it.
  const char* what;
  std::function<void(sim::Board&)> give;
  bool seen;  // Whether the run must not state a success of a wrong board.
  // A Vemrin reads its input's codes a second time in the first output run of a process. Every
  // later run, as in a host that calibrates more than one board, reads them once.
  bool after_a_run = false;
  // Where not the procedure's own, the technician.
  sim::Routine technician = {};
};

// The conversion after `skip` more has its bit `flip` flipped.
std::function<void(sim::Board&)> Glitch(int skip, std::uint16_t flip) {
  return [=](sim::Board& board) { board.adc()->Glitch(skip, flip); };
}

// The first read of the byte at `byte` of `Stored()` in the run has its bit `flip` flipped.
std::function<void(sim::Board&)> Misread(unsigned byte, std::uint8_t flip) {
  return [=](sim::Board& board) {  // A memory of 16-bit words, low byte first.
    board.read_fault()->Arm(byte / 2, static_cast<std::uint16_t>(flip << 8 * (byte % 2)));
  };
}

// Word `word` of the calibration memory reads as erased.
std::function<void(sim::Board&)> Erase(unsigned word) {
  return [=](sim::Board& board) {
    std::vector<std::uint8_t> bytes = board.Stored();
    bytes.at(2 * word) = bytes.at(2 * word + 1) = 0xFF;
    board.Restore(bytes);
  };
}

// The source gives `ratio` times the voltage that the technician sets it to.
std::function<void(sim::Board&)> MiscalibrateSource(double ratio) {
  return [=](sim::Board& board) { board.bench().MiscalibrateSource(ratio); };
}

std::function<void(sim::Board&)> Untouched() {
  return [](sim::Board&) {};
}

const Fault kFaults[] = {
    // One glitched conversion among those that a plain mean takes.
    {"PCMFendrilAw input", "a field calibration's first reading", Glitch(0, 0x8000), false},
    {"UlvaskE input", "a wizard's first reading", Glitch(0, 0x800), false},
    {"USB-117 input", "an older USB device's first reading", Glitch(0, 0x800), false},
    {"HobrinM input", "a HobrinM's first reading", Glitch(0, 0x800), false},
    {"ZunketB-vo-153 input", "a ZunketB's reading in a scan", Glitch(86100, 0x8000), false},
    {"VemrinB input", "a Vemrin's reading in a search", Glitch(261000, 0x8000), false},
    {"GlumarCw input", "a GlumarCw's reading in a search", Glitch(9866, 0x8000), false},
    {"JovarkKe output", "a JovarkKe's reading of an output", Glitch(354933, 0x8000), false},
    // An input that misreads an output once, as its run measures it.
    {"VemrinB output", "the first reading of an output", Glitch(0, 0x8000), false},
    {"VemrinF output", "a reading of an output", Glitch(25600, 0x8000), false},
    // The reference engines throw out a scan with strays.
    {"HobrinQ input", "a HobrinQ's first reading", Glitch(0, 0x8000), true},
    {"ZunketA input", "a ZunketA's first reading", Glitch(0, 0x8000), true},
    {"LudremA input", "a LudremA's first reading", Glitch(0, 0x8000), true},
    // A calibration memory that misreads the input's codes once, as an output run loads them.
    {"VemrinC output", "a fine offset code of the input", Misread(163, 0x10), false, true},
    {"VemrinD output", "a fine offset code of the input", Misread(163, 0x10), false, true},
    // An erased reference word that the run takes as a code.
    {"MorvekBw output", "the second reference DAC's word for 0 to 10 V", Erase(104), false},
    {"MorvekBw output", "the first reference DAC's word for 0 to 10 V", Erase(1), true},
    // A careless technician.
    {"UlvaskE input", "a wizard's voltages, 2 % low", MiscalibrateSource(0.98), false},
    {"PCMFendrilAw input", "a field calibration's voltages, 2 % low", MiscalibrateSource(0.98),
     false},
    {"UlvaskA input", "a sheet closed with OK at its first page", Untouched(), false, false,
     sim::AcceptEverything},
};

class UnseenFault : public testing::TestWithParam<Fault> {};

TEST_P(UnseenFault, StatesSuccessOnlyWhereTheLibraryCannotSeeIt) {
  const Fault& fault = GetParam();
  host::Procedure procedure = [&] {
    for (const host::Procedure* each : test::AllProcedures()) {
      if (each->Name() == fault.procedure) return *each;
    }
    throw std::invalid_argument(fault.procedure);
  }();
  if (fault.technician) procedure.technician = fault.technician;
  if (fault.after_a_run) host::Calibrate(procedure, *test::ReadyBoard(procedure, /*seed=*/2));
  const auto board = test::ReadyBoard(procedure, /*seed=*/2);
  fault.give(*board);
  const host::Report report = host::Calibrate(procedure, *board);
  const bool wrong_success =
      test::StatedSuccess(procedure, report) && report.error_after > report.limit;
  EXPECT_EQ(wrong_success, !fault.seen) << fault.what << ": worst error " << report.error_after
                                        << " against a limit of " << report.limit;
}

INSTANTIATE_TEST_SUITE_P(, UnseenFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) {
                           return test::TestName(std::string(info.param.procedure) + "_" +
                                                 std::to_string(info.index));
                         });

}  // namespace
