// The census of the faults that the library may not see: every procedure, on a board that starts
// out wrong, with every kind of fault that strikes behind the library's back, judged by the board's
// own truth. Each (procedure, kind) cell of docs/census.md is one of:
//
//   taken     some try states a success of a board outside its limit: the cell names its witness;
//   refused   none is taken, and some try in which the fault struck ends in a stated failure or a
//             rejection that the run logs;
//   harmless  every try in which the fault struck states a success of a board within its limit;
//   none      no try could strike: the procedure has no such reading, word or step.
//
// A try counts only where its fault struck, as the simulated memories, converters and source tell.
// The deep census (`scripts/census`) tries every read of a word with every bit of its unit, and
// writes the table. Here each taken cell replays its witness, and every other cell tries a spread
// of the deep census's tries, which must not take where the table says nothing does.

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device_interface/log_stream.h"
#include "platform/tov_node/log_capture.h"
#include "tests/end_to_end/census.h"
#include "tests/support/runs.h"

namespace {

using test::census::Cell;
using test::census::Kind;
using test::census::kKinds;

// Under the sanitizers the census in CI runs a sample of the cells, each with fewer glitches: the
// fault matrix runs the same code there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSampled = true;
#else
constexpr bool kSampled = false;
#endif

enum class Depth { kDeep, kSpread };

// What one try does to a fresh board before the run, and whether it struck in the run.
struct Try {
  std::string what;
  std::function<void(sim::Board&)> give;
  std::function<bool(sim::Board&)> struck;
  sim::Routine technician = {};
};

// A sound run: what it loads from the calibration memory, how often it reads each word, and how
// many conversions it takes.
struct Sound {
  std::set<unsigned> loads;
  std::map<unsigned, int> reads;  // Of each unit loaded, the references' included.
  long conversions = 0;
  unsigned code_bits = 0;  // Of the converter or the comparator.
  std::vector<std::vector<unsigned>> references;
  std::vector<std::uint8_t> stored;
  unsigned unit = 1;
  unsigned bits = 8;
};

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
  return {what + " erased",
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

// Which reads of a unit read `reads` times, counted from 1, and which bits of a unit of `bits`.
std::set<int> ReadsOf(Depth depth, int reads, bool spread_all) {
  std::set<int> which;
  if (depth == Depth::kDeep) {
    for (int read = 1; read <= reads; ++read) which.insert(read);
  } else {
    which = spread_all ? std::set{1, (reads + 1) / 2, reads} : std::set{1};
  }
  return which;
}
std::set<unsigned> BitsOf(Depth depth, unsigned bits) {
  std::set<unsigned> which;
  if (depth == Depth::kDeep) {
    for (unsigned bit = 0; bit < bits; ++bit) which.insert(bit);
  } else {
    // A low bit, a middle one (of a word, the low bit of its high byte; of a float's high half, an
    // exponent bit) and the top one.
    which = {0, bits / 2, bits - 1};
  }
  return which;
}

// Read `read` of `address`, counted from 1, flips bit `bit`.
void AddMisreads(std::vector<Try>& tries, const Sound& sound, unsigned address, Depth depth,
                 bool every_read_spread, const std::string& what) {
  const int reads = std::max(sound.reads.contains(address) ? sound.reads.at(address) : 1, 1);
  for (const int read : ReadsOf(depth, reads, every_read_spread)) {
    for (const unsigned bit : BitsOf(depth, sound.bits)) {
      const auto flip = static_cast<std::uint16_t>(1u << bit);
      tries.push_back({what + ", read " + std::to_string(read) + ", bit " + std::to_string(bit),
                       [=](sim::Board& board) { board.read_fault()->Arm(address, flip, read - 1); },
                       [](sim::Board& board) { return board.read_fault()->Happened(); }});
    }
  }
}

std::string Ratio(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", ratio);
  return text;
}

std::vector<Try> TriesOf(Kind kind, const host::Procedure& procedure, const Sound& sound,
                         Depth depth) {
  std::vector<Try> tries;
  switch (kind) {
    case Kind::kReferenceOff:
      if (sound.references.empty()) break;
      for (const double ratio : depth == Depth::kDeep
                                    ? std::span<const double>(test::census::kDeepOffRatios)
                                    : std::span<const double>(test::census::kSpreadOffRatios)) {
        tries.push_back({"references " + Ratio(ratio) + " of true",
                         [=](sim::Board& board) { board.MisstateReferences(ratio); },
                         [=](sim::Board& board) {
                           return std::ranges::any_of(sound.references, [&](const auto& units) {
                             return ReadsAny(board, units);
                           });
                         }});
      }
      break;
    case Kind::kReferenceMisread:
      // A reference may be read at every use.
      for (std::size_t i = 0; i < sound.references.size(); ++i) {
        for (const unsigned address : sound.references[i]) {
          AddMisreads(tries, sound, address, depth, /*every_read_spread=*/true,
                      "reference " + std::to_string(i) + ", unit " + std::to_string(address));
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
    case Kind::kGlitch: {
      if (sound.conversions == 0) break;
      const auto parts = depth == Depth::kDeep ? std::span<const long>(test::census::kGlitchParts)
                         : kSampled ? std::span<const long>(test::census::kSampledGlitchParts)
                                    : std::span<const long>(test::census::kSpreadGlitchParts);
      const std::set<unsigned> bits = depth == Depth::kDeep
                                          ? BitsOf(depth, sound.code_bits)
                                          : std::set<unsigned>{0, sound.code_bits - 1};
      for (const long part : parts) {
        for (long point = 0; point < part; ++point) {
          const auto skip = static_cast<int>((2 * point + 1) * sound.conversions / (2 * part));
          for (const unsigned bit : bits) {
            const auto flip = static_cast<std::uint16_t>(1u << bit);
            tries.push_back(
                {"conversion " + std::to_string(skip + 1) + ", bit " + std::to_string(bit),
                 [=](sim::Board& board) { board.adc()->Glitch(skip, flip); },
                 [](sim::Board& board) { return board.adc()->Glitched(); }});
          }
        }
      }
      break;
    }
    case Kind::kMemoryMisread:
      for (const unsigned address : OtherLoads(sound)) {
        AddMisreads(tries, sound, address, depth, /*every_read_spread=*/false,
                    "word " + std::to_string(address));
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
      for (const double ratio : test::census::kSourceRatios) {
        tries.push_back({ratio == 0 ? std::string("no source")
                                    : "the source " + Ratio(ratio) + " of its setting",
                         [=](sim::Board& board) { board.bench().MiscalibrateSource(ratio); },
                         [](sim::Board& board) { return board.bench().GaveMiscalibrated(); }});
      }
      break;
  }
  return tries;
}

// Where the spread of a kind is every try that the deep census makes of it.
bool SpreadIsDeep(Kind kind) { return kind == Kind::kErasedWord || kind == Kind::kCareless; }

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
  if (sim::Converter* adc = board->adc()) {
    sound.conversions = adc->conversions() - before;
    sound.code_bits =
        static_cast<unsigned>(std::bit_width(static_cast<unsigned>(adc->counts())) - 1);
  }
  if (const sim::ReadFault* reads = board->read_fault()) {
    sound.loads = reads->loads();
    sound.unit = reads->unit();
    sound.bits = reads->bits();
    for (const unsigned unit : sound.loads) sound.reads[unit] = reads->reads(unit);
    for (const auto& units : sound.references) {
      for (const unsigned unit : units) sound.reads[unit] = reads->reads(unit);
    }
  }
  return sound;
}

// What one try's run came to.
struct TryRun {
  bool struck = false;
  bool stated_success = false;
  bool rejected = false;  // The run logged that it threw out a reading.
  double error = 0;
  double limit = 0;
};

// What a reference engine logs as it throws out a scan: the mean and the first stray sample.
constexpr char kStray[] = "  Sample(";

TryRun RunTry(const host::Procedure& procedure, const Try& each) {
  host::Procedure faulty = procedure;
  if (each.technician) faulty.technician = each.technician;
  const auto board = test::ReadyBoard(faulty, /*seed=*/2);
  Watch(*board);
  each.give(*board);
  std::ostringstream trace;
  const host::Report report = [&] {
    const tov_node::LogCapture capture(trace, kLogFailure);
    return host::Calibrate(faulty, *board);
  }();
  TryRun run{.struck = each.struck ? each.struck(*board) : !report.endless};
  if (!run.struck) return run;
  // The census must know how each try ended: a run that hangs, is cancelled or states no outcome
  // tells nothing of whether the fault was seen.
  EXPECT_FALSE(report.endless) << each.what << ": the run hung";
  EXPECT_NE(report.outcome, host::Outcome::kCancelled)
      << each.what << ": the run was cancelled, or stated no outcome; its last window said \""
      << (report.transcript.entries.empty() ? "" : report.transcript.entries.back().window.Text())
      << "\"";
  run.stated_success = test::StatedSuccess(faulty, report);
  run.rejected = trace.str().find(kStray) != std::string::npos;
  run.error = report.error_after;
  run.limit = report.limit;
  return run;
}

// Tries `tries` in turn until one takes; each of `share` of `shares` only.
Cell Tally(const host::Procedure& procedure, Kind kind, const std::vector<Try>& tries, int share,
           int shares, int& taker) {
  bool refused = false;
  bool harmless = false;
  bool tried = false;
  taker = -1;
  for (int i = 0; i < static_cast<int>(tries.size()); ++i) {
    if (i % shares != share) continue;
    tried = true;
    const TryRun run = RunTry(procedure, tries[i]);
    if (!run.struck) continue;
    if (run.stated_success && run.error > run.limit) {
      taker = i;
      return {.outcome = Cell::Outcome::kTaken,
              .witness = tries[i].what,
              .error = run.error,
              .limit = run.limit};
    }
    (run.stated_success && !run.rejected ? harmless : refused) = true;
  }
  if (refused) return {.outcome = Cell::Outcome::kRefused};
  if (harmless) return {.outcome = Cell::Outcome::kHarmless};
  return test::census::NoneOf(kind, tried);
}

// The deep census, where `scripts/census` asks for it: the tries of this cell, or one share of
// them, written to a folder rather than checked against the table.
struct DeepCensus {
  std::string folder;
  int share = 0;
  int shares = 1;
  bool count_only = false;
};
std::optional<DeepCensus> Deep() {
  const char* folder = std::getenv("TOVCAL_CENSUS_DEEP");
  if (folder == nullptr) return std::nullopt;
  DeepCensus deep{.folder = folder, .count_only = std::getenv("TOVCAL_CENSUS_COUNT") != nullptr};
  if (const char* share = std::getenv("TOVCAL_CENSUS_SHARE")) {
    std::sscanf(share, "%d/%d", &deep.share, &deep.shares);
  }
  return deep;
}

class Census : public testing::TestWithParam<CellOf> {};

TEST_P(Census, CellIsAsTheTableSays) {
  const host::Procedure& procedure = *GetParam().procedure;
  const Kind kind = GetParam().kind;
  // The sound run, on the board that every try starts from.
  const Sound sound = SoundRun(procedure);
  if (HasFailure()) return;
  const std::vector<Try> deep_tries = TriesOf(kind, procedure, sound, Depth::kDeep);
  const std::string name =
      test::TestName(procedure.Name()) + "." + std::to_string(static_cast<int>(kind));

  if (const std::optional<DeepCensus> deep = Deep()) {
    if (deep->count_only) {
      const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
      std::ofstream(deep->folder + "/" + name + ".count")
          << deep_tries.size() << " " << test.test_suite_name() << "." << test.name() << "\n";
      // Every cell writes the same head; a rename lets none see another's half.
      const std::string head = deep->folder + "/" + name + ".head";
      std::ofstream(head) << test::census::DocumentHead();
      std::filesystem::rename(head, deep->folder + "/head.md");
      return;
    }
    int taker = -1;
    const Cell cell = Tally(procedure, kind, deep_tries, deep->share, deep->shares, taker);
    std::ofstream(deep->folder + "/" + name + "." + std::to_string(deep->share))
        << taker << "\t" << test::census::Format(cell) << "\n";
    return;
  }

  std::vector<std::string> problems;
  std::set<std::string> procedures;
  for (const host::Procedure* each : test::AllProcedures()) procedures.insert(each->Name());
  const test::census::Rows rows =
      test::census::ReadTable(test::census::SourceFile("docs/census.md"), procedures, problems);
  ASSERT_TRUE(rows.contains(procedure.Name())) << "docs/census.md has no row of it";
  const Cell& table = rows.at(procedure.Name()).at(kind);

  if (table.outcome == Cell::Outcome::kTaken) {
    const auto witness =
        std::ranges::find(deep_tries, table.witness, [](const Try& each) { return each.what; });
    test::census::Replay replay{.found = witness != deep_tries.end()};
    if (replay.found) {
      const TryRun run = RunTry(procedure, *witness);
      replay = {.found = true,
                .struck = run.struck,
                .stated_success = run.stated_success,
                .error = run.error,
                .limit = run.limit};
    }
    EXPECT_EQ(test::census::Disagreement(table, replay), "");
    return;
  }
  int taker = -1;
  const std::vector<Try> spread = TriesOf(kind, procedure, sound, Depth::kSpread);
  const Cell found = Tally(procedure, kind, spread, 0, 1, taker);
  EXPECT_EQ(test::census::Disagreement(table, found, SpreadIsDeep(kind)), "")
      << "after " << (taker < 0 ? spread.size() : taker + 1) << " of " << spread.size()
      << " tries of the spread";
}

std::vector<CellOf> Censused() {
  // Prime to the number of kinds, so that every kind is sampled.
  constexpr std::size_t kEvery = kSampled ? test::census::kSampleEvery : 1;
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

}  // namespace
