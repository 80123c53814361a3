// The census of the faults that the library may not see: every procedure, on a board that starts
// out wrong, with every kind of fault that strikes behind the library's back, judged by the board's
// own truth. Each (procedure, kind) cell comes out as one of three:
//
//   taken  some try states a success of a board outside its limit;
//   seen   every try in which the fault struck ends in a stated failure, or a rejection that the
//          run logs and gets over, or a board within its limit;
//   none   no try could strike: the procedure has no such reading, word or step.
//
// A try counts only where its fault struck, as the simulated memories, converters and source tell.
// docs/census.md holds every cell, and the README's account of the faults that the library cannot
// see names, for each kind, exactly the models that have a taken cell.

#include "tests/end_to_end/census.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/runs.h"

namespace {

using test::census::Kind;
using test::census::kKinds;

// What one try does to a fresh board before the run, and whether it struck in the run.
struct Try {
  std::string what;
  std::function<void(sim::Board&)> give;
  std::function<bool(sim::Board&)> struck;
  sim::Routine technician = {};
};

// A sound run: what it loads from the calibration memory, and how many conversions it takes.
struct Sound {
  std::set<unsigned> loads;
  std::map<unsigned, int> reads;  // Of each unit of a reference.
  long conversions = 0;
  std::vector<std::vector<unsigned>> references;
  std::vector<std::uint8_t> stored;
  unsigned unit = 1;
  unsigned bits = 8;
};

// Under the sanitizers the census runs a sample of the cells, each with fewer glitches: the fault
// matrix runs the same code there. A sampled cell can then only find fewer takers than the table.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSampled = true;
#else
constexpr bool kSampled = false;
#endif

// The conversions of a run are glitched at the middle of each eighth, sixteenth and sixty-fourth.
constexpr long kGlitchSpreads[] = {8, 16, 64};
constexpr long kSampledGlitchSpreads[] = {8};

bool ReadsAny(sim::Board& board, const std::vector<unsigned>& addresses) {
  const std::set<unsigned>& loads = board.read_fault()->loads();
  return std::ranges::any_of(addresses, [&](unsigned a) { return loads.contains(a); });
}

void Watch(sim::Board& board) {
  if (board.read_fault() != nullptr) board.read_fault()->Watch();
}

bool IsReference(const Sound& sound, unsigned address) {
  return std::ranges::any_of(sound.references,
                             [&](const auto& units) { return std::ranges::count(units, address); });
}

// The other words that a run loads: all but the references, in the memory's own units.
std::vector<unsigned> OtherLoads(const Sound& sound) {
  std::vector<unsigned> loads;
  for (const unsigned address : sound.loads) {
    if (!IsReference(sound, address)) loads.push_back(address);
  }
  return loads;
}

// The words at `addresses` erased before the run, as a programmer on the bench would leave them.
Try Erase(const Sound& sound, const std::vector<unsigned>& addresses, const std::string& what) {
  bool changes = false;
  for (const unsigned address : addresses) {
    for (unsigned byte = address * sound.unit; byte < (address + 1) * sound.unit; ++byte) {
      changes |= byte < sound.stored.size() && sound.stored[byte] != 0xFF;
    }
  }
  return {what,
          [=](sim::Board& board) {
            std::vector<std::uint8_t> bytes = board.Stored();
            for (const unsigned address : addresses) {
              for (unsigned b = address * sound.unit; b < (address + 1) * sound.unit; ++b) {
                if (b < bytes.size()) bytes[b] = 0xFF;
              }
            }
            board.Restore(bytes);
          },
          [=](sim::Board& board) { return changes && ReadsAny(board, addresses); }};
}

// The read of `address` after `skip` right ones flips the bits of `flip`.
Try Misread(unsigned address, std::uint16_t flip, const std::string& what, int skip = 0) {
  return {what + ", read " + std::to_string(skip + 1) + ", bit mask " + std::to_string(flip),
          [=](sim::Board& board) { board.read_fault()->Arm(address, flip, skip); },
          [](sim::Board& board) { return board.read_fault()->Happened(); }};
}

std::vector<Try> TriesOf(Kind kind, const host::Procedure& procedure, const Sound& sound) {
  std::vector<Try> tries;
  // A low bit, a middle one (of a word, the low bit of its high byte; of a float's high half, an
  // exponent bit) and the top one.
  const std::vector<std::uint16_t> flips = {1, static_cast<std::uint16_t>(1u << sound.bits / 2),
                                            static_cast<std::uint16_t>(1u << (sound.bits - 1))};
  switch (kind) {
    case Kind::kReferenceOff:
      for (const double ratio : {1.001, 0.999, 1.003, 0.997}) {
        if (sound.references.empty()) break;
        tries.push_back({"references " + std::to_string(ratio) + " of true",
                         [=](sim::Board& board) { board.MisstateReferences(ratio); },
                         [=](sim::Board& board) {
                           return std::ranges::any_of(sound.references, [&](const auto& units) {
                             return ReadsAny(board, units);
                           });
                         }});
      }
      break;
    case Kind::kReferenceMisread:
      for (std::size_t i = 0; i < sound.references.size(); ++i) {
        for (const unsigned address : sound.references[i]) {
          // A reference may be read at every use: its first, middle and last read.
          const int reads = sound.reads.contains(address) ? sound.reads.at(address) : 1;
          for (const int skip : std::set{0, (reads - 1) / 2, reads - 1}) {
            for (const std::uint16_t flip : flips) {
              tries.push_back(Misread(
                  address, flip,
                  "reference " + std::to_string(i) + " at unit " + std::to_string(address), skip));
            }
          }
        }
      }
      break;
    case Kind::kErasedWord:
      for (std::size_t i = 0; i < sound.references.size(); ++i) {
        tries.push_back(Erase(sound, sound.references[i], "reference " + std::to_string(i)));
      }
      for (const unsigned address : OtherLoads(sound)) {
        tries.push_back(Erase(sound, {address}, "word " + std::to_string(address)));
      }
      break;
    case Kind::kGlitch:
      for (const long spread : kSampled ? std::span<const long>(kSampledGlitchSpreads)
                                        : std::span<const long>(kGlitchSpreads)) {
        for (long point = 0; point < spread && sound.conversions > 0; ++point) {
          const auto skip = static_cast<int>((2 * point + 1) * sound.conversions / (2 * spread));
          for (const bool high : {false, true}) {
            tries.push_back(
                {"conversion " + std::to_string(skip) + (high ? ", top bit" : ", low bit"),
                 [=](sim::Board& board) {
                   const int codes = board.adc()->counts();
                   board.adc()->Glitch(skip, static_cast<std::uint16_t>(high ? codes / 2 : 1));
                 },
                 [](sim::Board& board) { return board.adc()->Glitched(); }});
          }
        }
      }
      break;
    case Kind::kMemoryMisread:
      for (const unsigned address : OtherLoads(sound)) {
        for (const std::uint16_t flip : flips) {
          tries.push_back(Misread(address, flip, "word " + std::to_string(address)));
        }
      }
      break;
    case Kind::kCareless:
      if (procedure.automatic) break;
      // Where no step offers OK before its end, a technician who only presses OK waits in vain.
      // Where the procedure's own technician only presses OK, doing so is no fault.
      if (const auto* own = procedure.technician.target<void (*)(sim::Technician&)>();
          own == nullptr || *own != &sim::AcceptEverything) {
        tries.push_back({"OK at every step", [](sim::Board&) {}, {}, sim::AcceptEverything});
      }
      for (const double ratio : {0.98, 0.0}) {
        tries.push_back({"the source " + std::to_string(ratio) + " of what it is set to",
                         [=](sim::Board& board) { board.bench().MiscalibrateSource(ratio); },
                         [](sim::Board& board) { return board.bench().GaveMiscalibrated(); }});
      }
      break;
  }
  return tries;
}

// One cell of the table.
struct CellOf {
  const host::Procedure* procedure;
  Kind kind;
};
void PrintTo(const CellOf& cell, std::ostream* out) {
  *out << cell.procedure->Name() << ", " << test::census::KindName(cell.kind);
}

Sound SoundRun(const host::Procedure& procedure) {
  Sound sound;
  const auto board = test::ReadyBoard(procedure, /*seed=*/2);
  Watch(*board);
  const long before = board->adc() ? board->adc()->conversions() : 0;
  sound.stored = board->Stored();
  sound.references = board->StoredReferences();
  const host::Report report = host::Calibrate(procedure, *board);
  EXPECT_GT(report.error_before, report.limit) << "the board starts out right";
  EXPECT_TRUE(test::StatedSuccess(procedure, report) && report.error_after <= report.limit)
      << "a sound run does not end right";
  if (board->adc()) sound.conversions = board->adc()->conversions() - before;
  if (const sim::ReadFault* reads = board->read_fault()) {
    sound.loads = reads->loads();
    sound.unit = reads->unit();
    sound.bits = reads->bits();
    for (const auto& units : sound.references) {
      for (const unsigned unit : units) sound.reads[unit] = reads->reads(unit);
    }
  }
  return sound;
}

class Census : public testing::TestWithParam<CellOf> {};

TEST_P(Census, CellIsAsTheTableSays) {
  const host::Procedure& procedure = *GetParam().procedure;
  const Kind kind = GetParam().kind;
  // The sound run, on the board that every try starts from.
  const Sound sound = SoundRun(procedure);
  if (HasFailure()) return;
  bool struck = false;
  int tried = 0;
  std::string taken;
  for (const Try& each : TriesOf(kind, procedure, sound)) {
    host::Procedure faulty = procedure;
    if (each.technician) faulty.technician = each.technician;
    const auto board = test::ReadyBoard(faulty, /*seed=*/2);
    Watch(*board);
    each.give(*board);
    const host::Report report = host::Calibrate(faulty, *board);
    ++tried;
    if (each.struck ? !each.struck(*board) : report.endless) continue;
    EXPECT_FALSE(report.endless) << each.what;
    struck = true;
    if (test::StatedSuccess(faulty, report) && report.error_after > report.limit) {
      taken = each.what;
      break;
    }
  }
  const test::census::Cell cell = !taken.empty() ? test::census::Cell{"taken"}
                                  : struck       ? test::census::Cell{"seen"}
                                                 : test::census::NoneOf(kind, tried > 0);
  if (const char* folder = std::getenv("TOVCAL_CENSUS_ROWS")) {
    std::ofstream(std::string(folder) + "/" + test::TestName(procedure.Name()) + "." +
                  std::to_string(static_cast<int>(kind)))
        << cell << "\n";
  }
  const test::census::Cell table = test::census::TableCell(procedure.Name(), kind);
  if (kSampled && kind == Kind::kGlitch && cell == "seen" && table == "taken") return;
  EXPECT_EQ(cell, table) << "docs/census.md holds another cell, after " << tried << " tries"
                         << (taken.empty() ? "" : "; taken by " + taken);
}

std::vector<CellOf> Censused() {
  // Prime to the number of kinds, so that every kind is sampled.
  constexpr std::size_t kEvery = kSampled ? 11 : 1;
  std::vector<CellOf> sample;
  std::size_t n = 0;
  for (const host::Procedure* procedure : test::AllProcedures()) {
    for (const Kind kind : kKinds) {
      if (n++ % kEvery == 0) sample.push_back({procedure, kind});
    }
  }
  return sample;
}

INSTANTIATE_TEST_SUITE_P(, Census, testing::ValuesIn(Censused()),
                         [](const testing::TestParamInfo<CellOf>& info) {
                           return test::TestName(info.param.procedure->Name() + "_" +
                                                 test::census::KindName(info.param.kind));
                         });

// The table has a row for every procedure and no other, and the README names, for each kind, the
// models that take it and no other.
TEST(CensusTable, HasARowForEachProcedureAndTheReadmeNamesTheModelsOfEachTakenCell) {
  std::set<std::string> procedures;
  for (const host::Procedure* each : test::AllProcedures()) procedures.insert(each->Name());
  std::map<Kind, std::set<std::string>> takers;
  std::set<std::string> rows;
  for (const std::string& row : test::census::TableRows()) {
    std::vector<std::string> cells;
    std::istringstream fields(row.substr(1));
    for (std::string cell; std::getline(fields, cell, '|');) {
      cells.push_back(cell.substr(1, cell.size() - 2));
    }
    ASSERT_EQ(cells.size(), std::size(kKinds) + 1) << row;
    EXPECT_TRUE(rows.insert(cells[0]).second) << "a second row of " << cells[0];
    EXPECT_TRUE(procedures.contains(cells[0])) << "a row of no procedure: " << cells[0];
    const std::string model = cells[0].substr(0, cells[0].find(' '));
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
      if (cells[k + 1] == "taken") takers[kKinds[k]].insert(model);
    }
  }
  EXPECT_EQ(rows, procedures);
  for (const Kind kind : kKinds) {
    EXPECT_EQ(test::census::ReadmeTakers(kind), takers[kind])
        << "the README's line on \"" << test::census::KindTitle(kind) << "\"";
  }
}

}  // namespace
