// Loses one value of a store at a time: the first, one in the middle and the last of each run of
// consecutive writes that a sound run makes to the board's memory. A run that then states a success
// must leave the memory as the sound run did. Any other must say that its store failed, must have
// written no more than a beginning of what the sound run wrote, and no time of the run.

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/updaters.h"
#include "tests/support/runs.h"

namespace {

// What each family says of a store that did not hold.
constexpr const char* kStoreFailedTexts[] = {
    "Error in writing cal factors to NvRAM.",
    "Error in writing to EEPROM memory.",
    "CIS cal factors not written correctly!",
};

using test::StatedSuccess;

bool StoreFailed(const host::Transcript& transcript) {
  return std::ranges::any_of(kStoreFailedTexts,
                             [&](const char* text) { return transcript.Said(text); });
}

// Where a family keeps what registered files hold, in `Board::Stored()`, and how many values each
// file gives. A file holds what the board holds, a little changed, so that a run still states a
// success and every value that it stores is new.
struct FileLayout {
  const char* procedures;  // A regular expression.
  unsigned references_at;
  int references;
  bool ground_first;  // The file's first reference stands for ground and is dropped.
  unsigned adc_at = 0;
  int adc = 0;
  unsigned dac_at = 0;
  int dac = 0;
  unsigned width = 2;  // Of a coefficient, in bytes.
};

const FileLayout kFileLayouts[] = {
    {"Glumar[ABC].*", 128, 5, true, 188, 24, 220, 32, 1},
    {"GlumarG input", 96, 5, true, 156, 16},
    {"Vemrin[ACD] .*", 96, 9, true, 160, 30, 224, 4},
    {"Vemrin[BEFG] .*", 96, 1, true, 0, 0, 224, 4},
    {"JovarkA .*", 96, 5, true, 158, 8, 188, 16},
    {"JovarkK. .*", 96, 5, true, 156, 16, 188, 8},
    {"HobrinQ input", 0x80, 5, false},
    {"(ZunketA|LudremA) input", 0x80, 9, false},
    {"HobrinK-.* input", 0x80, 2, false},
    {"(USB-.*|HobrinM.*) input", 0x1FA0, 1, false},
};

const FileLayout* FileLayoutOf(const host::Procedure& procedure) {
  // Every test process asks this of every procedure as it registers its tests.
  static const auto* const patterns = [] {
    auto* compiled = new std::vector<std::regex>;
    for (const FileLayout& layout : kFileLayouts) compiled->emplace_back(layout.procedures);
    return compiled;
  }();
  for (std::size_t i = 0; i < patterns->size(); ++i) {
    if (std::regex_match(procedure.Name(), (*patterns)[i])) return &kFileLayouts[i];
  }
  return nullptr;
}

// One file with every section that the family reads.
std::string FileFor(const FileLayout& layout, const std::vector<std::uint8_t>& stored) {
  const auto value = [&](unsigned at, unsigned width) {
    std::uint32_t bits = 0;
    for (unsigned byte = 0; byte < width; ++byte) {
      bits |= std::uint32_t{stored.at(at + byte)} << 8 * byte;
    }
    return bits;
  };
  std::ostringstream file;
  file.precision(9);
  file << "Reference Voltages\n";
  if (layout.ground_first) file << "0\n";
  for (int i = 0; i < layout.references; ++i) {
    // An erased reference, which no range uses, gets a voltage that the file can state.
    const auto volts = std::bit_cast<float>(value(layout.references_at + 4 * i, 4));
    file << (std::isfinite(volts) && volts != 0 ? volts * 1.0001 : 0.0001) << '\n';
  }
  const auto coefficients = [&](const char* heading, unsigned at, int count) {
    file << heading << '\n';
    for (int i = 0; i < count; ++i) file << value(at + layout.width * i, layout.width) + 1 << '\n';
  };
  coefficients("ADC Coefficients", layout.adc_at, layout.adc);
  coefficients("DAC Coefficients", layout.dac_at, layout.dac);
  return file.str();
}

// The procedures whose boards keep their calibration in a memory that the library writes and
// reads back.
// The Wilvet devices trim and keep their outputs' corrections themselves: the library writes none
// of their memory for them.
bool StoresNothing(const host::Procedure& procedure) {
  static const std::regex* const wilvet_outputs = new std::regex("Wilvet.* output");
  return std::regex_match(procedure.Name(), *wilvet_outputs);
}

// Two suites register their tests from these, in every test process: the boards that tell them
// apart are made once.
const std::vector<const host::Procedure*>& StoringProcedures() {
  static const auto* const storing = [] {
    auto* procedures = new std::vector<const host::Procedure*>(test::AllProcedures());
    std::erase_if(*procedures, [](const host::Procedure* procedure) {
      return procedure->make_board(1)->write_log() == nullptr || StoresNothing(*procedure);
    });
    return procedures;
  }();
  return *storing;
}

TEST(StorelessRun, WritesNothingToTheMemory) {
  for (const host::Procedure* procedure : test::AllProcedures()) {
    if (!StoresNothing(*procedure)) continue;
    SCOPED_TRACE(procedure->Name());
    const auto board = test::ReadyBoard(*procedure, /*seed=*/3);
    ASSERT_NE(board->write_log(), nullptr);
    const std::size_t before = board->write_log()->writes().size();
    EXPECT_EQ(host::Calibrate(*procedure, *board).verdict, host::Verdict::kPass);
    EXPECT_EQ(board->write_log()->writes().size(), before);
  }
}

using Store = std::vector<sim::WriteLog::Write>;

// The runs of writes to consecutive addresses, in the order of writing.
std::vector<Store> Stores(const std::vector<sim::WriteLog::Write>& writes) {
  std::vector<Store> stores;
  for (const sim::WriteLog::Write& write : writes) {
    if (stores.empty() || write.address != stores.back().back().address + 1) stores.emplace_back();
    stores.back().push_back(write);
  }
  return stores;
}

// Of the values that a store changes, the first, one in the middle and the last. A value that is
// written as the memory holds it cannot be lost.
std::vector<unsigned> ToStrike(const Store& store) {
  std::vector<unsigned> changed;
  for (const sim::WriteLog::Write& write : store) {
    if (write.changes) changed.push_back(write.address);
  }
  if (changed.empty()) return {};
  return {changed.front(), changed[changed.size() / 2], changed.back()};
}

bool SameAddresses(const std::vector<sim::WriteLog::Write>& one,
                   const std::vector<sim::WriteLog::Write>& other) {
  return std::ranges::equal(one, other, {}, &sim::WriteLog::Write::address,
                            &sim::WriteLog::Write::address);
}

class LostWrite : public testing::TestWithParam<test::Share> {
 protected:
  const host::Procedure& procedure() const { return *GetParam().procedure; }

  struct Run {
    host::Report report;
    std::vector<std::uint8_t> before;  // What the board held when the run began.
    std::vector<std::uint8_t> stored;
    std::vector<sim::WriteLog::Write> writes;
  };

  // Each byte that a run that stated a success holds otherwise than the sound run: "179: 18, not
  // 52". A byte of the time of the run needs only to be new.
  static std::string Differences(const Run& lost, const Run& sound,
                                 const std::set<unsigned>& time) {
    std::ostringstream differences;
    for (unsigned i = 0; i < sound.stored.size(); ++i) {
      const auto is = lost.stored.at(i);
      if (time.contains(i) && sound.stored[i] != sound.before[i]) {
        if (is == lost.before[i]) differences << i << ": " << +is << " as before the run; ";
      } else if (is != sound.stored[i]) {
        differences << i << ": " << +is << ", not " << +sound.stored[i] << "; ";
      }
    }
    return differences.str();
  }

  // The stores that two sound runs fill otherwise: those of the time of the run, whose bytes are
  // those of `Stored()`.
  static std::set<unsigned> TimeOfTheRun(const Run& sound, const Run& again,
                                         const std::vector<Store>& stores) {
    std::set<unsigned> time;
    for (const Store& store : stores) {
      const auto differs = [&](const sim::WriteLog::Write& write) {
        return write.address < sound.stored.size() &&
               sound.stored[write.address] != again.stored.at(write.address);
      };
      if (!std::ranges::any_of(store, differs)) continue;
      for (const sim::WriteLog::Write& write : store) time.insert(write.address);
    }
    return time;
  }

  // A run on a board made ready without files, where they are registered only for the run itself.
  Run RunLosing(std::optional<unsigned> address) {
    const auto board = test::ReadyBoard(procedure(), kSeed);
    sim::WriteLog& log = *board->write_log();
    const std::size_t before = log.writes().size();
    log.Lose(address);
    Run run{.report = {}, .before = board->Stored(), .stored = {}, .writes = {}};
    {
      const test::RegisteredFile<dqADCUpdater> adc(file_);
      const test::RegisteredFile<dqDACUpdater> dac(file_);
      const test::RegisteredFile<dqVRefUpdater> references(file_);
      run.report = host::Calibrate(procedure(), *board);
    }
    run.stored = board->Stored();
    run.writes.assign(log.writes().begin() + static_cast<long>(before), log.writes().end());
    return run;
  }

  // Strikes the first, a middle and the last value of each store of the sound run, each address
  // once.
  void StrikeEachStore() {
    const Run sound = RunLosing(std::nullopt);
    ASSERT_TRUE(StatedSuccess(procedure(), sound.report)) << "The sound run failed.";
    const std::vector<Store> stores = Stores(sound.writes);
    const std::set<unsigned> time = TimeOfTheRun(sound, RunLosing(std::nullopt), stores);
    std::set<unsigned> struck;
    for (const Store& store : stores) {
      std::ranges::copy(ToStrike(store), std::inserter(struck, struck.end()));
    }
    ASSERT_FALSE(struck.empty()) << "The run writes nothing to the memory.";
    int n = 0;
    int taken = 0;
    int caught = 0;
    for (const unsigned address : struck) {
      if (!GetParam().Takes(n++)) continue;
      ++taken;
      SCOPED_TRACE(testing::Message()
                   << "address " << address << " lost, of " << stores.size() << " stores");
      const Run lost = RunLosing(address);
      if (StatedSuccess(procedure(), lost.report)) {
        EXPECT_EQ(Differences(lost, sound, time), "")
            << "success stated of a store that did not hold";
        continue;
      }
      caught += StoreFailed(lost.report.transcript) ? 1 : 0;
      EXPECT_TRUE(StoreFailed(lost.report.transcript)) << "a failure that does not name the store";
      EXPECT_TRUE(lost.writes.size() <= sound.writes.size() &&
                  SameAddresses(lost.writes,
                                {sound.writes.begin(),
                                 sound.writes.begin() + static_cast<long>(lost.writes.size())}))
          << "written otherwise than the sound run";
      if (!time.contains(address)) {
        EXPECT_TRUE(std::ranges::none_of(lost.writes, [&](const sim::WriteLog::Write& write) {
          return time.contains(write.address);
        })) << "a time written after a store that did not hold";
      }
    }
    // A loss of a value that changes makes a difference, unless the value is written again.
    EXPECT_TRUE(taken == 0 || caught > 0) << "No loss was seen: the memory lost nothing.";
    RecordProperty("stores", static_cast<int>(stores.size()));
    RecordProperty("struck", static_cast<int>(struck.size()));
    RecordProperty("caught", caught);
  }

  static constexpr std::uint32_t kSeed = 3;
  std::string file_;  // Registered for each run. An empty file is not applied.
};

TEST_P(LostWrite, EveryValueOfEveryStoreIsReadBack) { StrikeEachStore(); }

INSTANTIATE_TEST_SUITE_P(, LostWrite, testing::ValuesIn(test::Shares(StoringProcedures(), 3)),
                         test::ShareName);

// Files are stored before the steps, as records of their own.
class LostWriteFromFiles : public LostWrite {};

TEST_P(LostWriteFromFiles, EveryValueIsReadBack) {
  file_ = FileFor(*FileLayoutOf(procedure()), procedure().make_board(kSeed)->Stored());
  StrikeEachStore();
}

std::vector<const host::Procedure*> ApplyingFiles() {
  std::vector<const host::Procedure*> applying = StoringProcedures();
  std::erase_if(applying, [](const host::Procedure* procedure) {
    return FileLayoutOf(*procedure) == nullptr;
  });
  return applying;
}

INSTANTIATE_TEST_SUITE_P(, LostWriteFromFiles, testing::ValuesIn(test::Shares(ApplyingFiles(), 3)),
                         test::ShareName);

}  // namespace
