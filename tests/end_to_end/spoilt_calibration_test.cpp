// The judge itself, tried: after a passing run of each automatic procedure and of each wizard that
// stores factors, the stored calibration is spoilt at the board's memory in each way that a wrong
// store could spoil it, and after a power cycle the board must be judged outside its limit, every
// time.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <utility>

#include "sim/pcmcia/fendril_card.h"
#include "tests/support/runs.h"

namespace {

// A new way of spoiling needs an entry in kSpoilings, which the test walks, and a case in both
// NameOf and Spoiler::Spoil.
enum class Spoiling { kLeftAsBefore, kInAnotherRange, kChannelsSwapped, kBytesSwapped, kMidScale };

constexpr Spoiling kSpoilings[] = {Spoiling::kLeftAsBefore, Spoiling::kInAnotherRange,
                                   Spoiling::kChannelsSwapped, Spoiling::kBytesSwapped,
                                   Spoiling::kMidScale};

const char* NameOf(Spoiling spoiling) {
  switch (spoiling) {
    case Spoiling::kLeftAsBefore:
      return "one range left as before";
    case Spoiling::kInAnotherRange:
      return "a range's codes in another's place";
    case Spoiling::kChannelsSwapped:
      return "two channels swapped";
    case Spoiling::kBytesSwapped:
      return "a word's bytes swapped";
    case Spoiling::kMidScale:
      return "mid-scale codes";
  }
  // Reached just for a value that is no enumerator; without it the function would run off its end.
  return "";
}

// Where a spoiling cannot happen, and why. The test fails if the boards' memories say otherwise.
struct NotApplicable {
  const char* procedures;  // A pattern of procedure names.
  Spoiling spoiling;
  const char* why;
};

// A row excuses a procedure from one spoiling, and the test holds it to that: the Spoiler must
// then produce no copy at all. A pattern that is too wide therefore fails as surely as a missing
// row.
const NotApplicable kNotApplicable[] = {
    {"Glumar(A|B|Cn|Cw) .*", Spoiling::kBytesSwapped, "its NVRAM holds a byte for each code"},
    {"Glumar(A|B|Cn|Cw) input", Spoiling::kChannelsSwapped, "one converter"},
    {"Vemrin(B|E|F|G) input", Spoiling::kInAnotherRange, "one set of input codes for all ranges"},
    {"(Vemrin[A-G]|Jovark(A|Ke|Ko)) input", Spoiling::kChannelsSwapped, "one converter"},
    {"(Vemrin(A|C|D)|JovarkKo) output", Spoiling::kInAnotherRange, "one output range"},
    {"(HobrinU|Rulvat|Yostel) temperature", Spoiling::kInAnotherRange,
     "one correction, of the temperature channels"},
    {"(HobrinU.*|Rulvat|Yostel) temperature|WilvetRX .*", Spoiling::kChannelsSwapped,
     "one converter"},
    {"(ZunketC.*|halden.*|WilvetA.*|WilvetB.*) input", Spoiling::kChannelsSwapped,
     "one converter, whose corrections are by range"},
    {"(ZunketC.*|WilvetA.*|WilvetB.*) output", Spoiling::kInAnotherRange,
     "a correction for each output, of one range"},
    {"PCMFendrilA.* input|PCMUlvaskA input|UlvaskE input", Spoiling::kChannelsSwapped,
     "one set of factors serves every channel"},
    {"PCMUlvaskA input|UlvaskE input", Spoiling::kInAnotherRange,
     "one set of factors, of the one input range"},
    {"PCMTessokB output", Spoiling::kBytesSwapped, "a byte for each trim"},
};

const char* WhyNotApplicable(const host::Procedure& procedure, Spoiling spoiling) {
  for (const NotApplicable& row : kNotApplicable) {
    // The spoiling is compared first, so a regular expression is compiled just for rows that could
    // apply. The whole name must match: "Vemrin(B|E|F|G) input" does not excuse "VemrinB output".
    if (row.spoiling == spoiling &&
        std::regex_match(procedure.Name(), std::regex(row.procedures))) {
      return row.why;
    }
  }
  return nullptr;
}

using Bytes = std::vector<std::uint8_t>;
using Records = std::vector<sim::StoredRecord>;

struct Spoilt {
  std::string what;
  Bytes bytes;
};

std::string Describe(const sim::StoredRecord& record) {
  std::ostringstream text;
  text << "channel " << record.channel << " range " << record.range;
  return text.str();
}

// Makes spoilt copies of the calibration `after`, which the run made of `before`.
class Spoiler {
 public:
  // Holds references, not copies: the records and both images must outlive the spoiler and stay
  // unchanged while it is used.
  Spoiler(const Records& records, const Bytes& before, const Bytes& after)
      : records_(records), before_(before), after_(after) {}

  // Every way in which the spoiling can strike. None where it cannot.
  std::vector<Spoilt> Spoil(Spoiling spoiling) {
    // The last call moved the vector out, so it is cleared to a known empty state before it is
    // filled again.
    spoilt_.clear();
    switch (spoiling) {
      case Spoiling::kLeftAsBefore:
        LeaveAsBefore();
        break;
      case Spoiling::kInAnotherRange:
        PutInAnotherRange();
        break;
      case Spoiling::kChannelsSwapped:
        SwapChannels();
        break;
      case Spoiling::kBytesSwapped:
        SwapBytes();
        break;
      case Spoiling::kMidScale:
        SetMidScale();
        break;
    }
    return std::move(spoilt_);
  }

 private:
  // Keeps a copy that `change` spoils, unless it changed nothing.
  template <class Change>
  void Add(const std::string& what, const Change& change) {
    // Each copy starts from the sound image, so it carries one spoiling alone and a verdict can be
    // traced to it.
    Bytes bytes = after_;
    change(bytes);
    // An unchanged copy would still be judged within the limit and count as a miss. Dropping it is
    // also what leaves the list empty where a spoiling cannot happen.
    if (bytes != after_) spoilt_.push_back({what, std::move(bytes)});
  }

  void LeaveAsBefore() {
    for (const sim::StoredRecord& record : records_) {
      Add(Describe(record), [&](Bytes& bytes) {
        for (unsigned i = 0; i < record.bytes.size(); ++i) {
          const unsigned place = record.bytes[i];
          // A record may bring its own earlier bytes, indexed by position in the record; if it has
          // none, the image from before the run is read at the same place.
          bytes[place] = record.before.empty() ? before_[place] : record.before.at(i);
        }
      });
    }
  }

  void PutInAnotherRange() {
    for (const sim::StoredRecord& record : records_) {
      for (const sim::StoredRecord& other : records_) {
        // Records that share the same places are skipped, as copying one onto the other changes
        // nothing. Pairs are taken in both directions, so three ranges of one channel with
        // separate places of equal size give up to six copies.
        if (other.channel != record.channel || other.range == record.range ||
            other.bytes.size() != record.bytes.size() || other.bytes == record.bytes) {
          continue;
        }
        Add(Describe(other) + " into " + Describe(record), [&](Bytes& bytes) {
          for (unsigned i = 0; i < record.bytes.size(); ++i) {
            bytes[record.bytes[i]] = after_[other.bytes[i]];
          }
        });
      }
    }
  }

  // Every range of one channel in the place of the other's, and the reverse.
  void SwapChannels() {
    std::set<int> channels;
    for (const sim::StoredRecord& record : records_) channels.insert(record.channel);
    for (const int first : channels) {
      for (const int second : channels) {
        // Takes each pair once and no channel with itself: channels 0, 1 and 2 give 0-1, 0-2 and
        // 1-2.
        if (second <= first) continue;
        Add("channels " + std::to_string(first) + " and " + std::to_string(second),
            [&](Bytes& bytes) {
              for (const sim::StoredRecord& one : records_) {
                for (const sim::StoredRecord& other : records_) {
                  // Pairs records of the same range and size, so one copy swaps all such ranges
                  // together. Where both channels use the same places the swap changes nothing,
                  // and Add drops the copy.
                  if (one.channel != first || other.channel != second || one.range != other.range ||
                      one.bytes.size() != other.bytes.size()) {
                    continue;
                  }
                  for (unsigned i = 0; i < one.bytes.size(); ++i) {
                    // Both reads come from the sound image. Reading from the copy would give the
                    // second line the byte just written, and both channels would end with the
                    // second one's codes.
                    bytes[one.bytes[i]] = after_[other.bytes[i]];
                    bytes[other.bytes[i]] = after_[one.bytes[i]];
                  }
                }
              }
            });
      }
    }
  }

  // The word whose bytes differ most: where they are alike, swapping them changes little.
  void SwapBytes() {
    std::optional<std::pair<const sim::StoredRecord*, unsigned>> chosen;
    const auto difference = [&](const sim::StoredRecord& record, unsigned word) {
      // Swapping changes a 16-bit word by 255 times this difference: 0x1234 becomes 0x3412, a
      // change of 34 * 255 = 8670, whereas 0x7F80 becomes 0x807F, a change of just 255.
      return std::abs(after_[word] - after_[word + record.word_stride]);
    };
    for (const sim::StoredRecord& record : records_) {
      for (const unsigned word : record.words) {
        if (!chosen || difference(record, word) > difference(*chosen->first, chosen->second)) {
          chosen = {&record, word};
        }
      }
    }
    // Records that list no words, as where each code is a single byte, yield no copy.
    if (!chosen) return;
    const unsigned word = chosen->second;
    const unsigned second = word + chosen->first->word_stride;
    Add(Describe(*chosen->first) + ", byte " + std::to_string(word),
        [&](Bytes& bytes) { std::swap(bytes[word], bytes[second]); });
  }

  void SetMidScale() {
    for (const sim::StoredRecord& record : records_) {
      Add(Describe(record), [&](Bytes& bytes) {
        for (unsigned i = 0; i < record.bytes.size(); ++i) {
          bytes[record.bytes[i]] = record.mid_scale.at(i);
        }
      });
    }
  }

  const Records& records_;
  const Bytes& before_;
  const Bytes& after_;
  std::vector<Spoilt> spoilt_;
};

using SpoiltCalibration = testing::TestWithParam<const host::Procedure*>;

TEST_P(SpoiltCalibration, IsJudgedOutsideTheLimit) {
  const host::Procedure& procedure = *GetParam();
  std::map<Spoiling, std::pair<int, int>> score;  // Caught and tried.
  for (const std::uint32_t seed : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const auto board = test::ReadyBoard(procedure, seed);
    // Must be read before the run, which overwrites these bytes; it is the source for
    // kLeftAsBefore.
    const Bytes before = board->Stored();
    const host::Report report = host::Calibrate(procedure, *board);
    // Stops here on a failed run, since spoiling a calibration that was never good would prove
    // nothing.
    ASSERT_EQ(report.verdict, host::Verdict::kPass);
    const Bytes after = board->Stored();
    const Records records = board->StoredRecords(procedure.section);
    ASSERT_FALSE(records.empty()) << "The board does not say where its calibration lies.";
    Spoiler spoiler(records, before, after);

    for (const Spoiling spoiling : kSpoilings) {
      SCOPED_TRACE(NameOf(spoiling));
      const std::vector<Spoilt> spoilt = spoiler.Spoil(spoiling);
      const char* why = WhyNotApplicable(procedure, spoiling);
      // Checks both directions: a spoiling without a row must yield a copy, and one with a row
      // must yield none.
      EXPECT_EQ(spoilt.empty(), why != nullptr)
          << (why != nullptr ? why : "it cannot be done in this board's memory");
      for (const Spoilt& one : spoilt) {
        // Each copy is a full image, so the spoiling before it needs no undoing.
        board->Restore(one.bytes);
        board->PowerCycle();
        const double error = board->WorstError(procedure.section);
        EXPECT_GT(error, board->Limit(procedure.section)) << one.what;
        auto& [caught, tried] = score[spoiling];
        caught += error > board->Limit(procedure.section);
        ++tried;
      }
    }
    // What the run stored still passes, written back the same way.
    board->Restore(after);
    board->PowerCycle();
    // The control for the loop above: if restoring and power cycling alone put the board outside
    // its limit, every spoiling would seem to be caught.
    EXPECT_LE(board->WorstError(procedure.section), board->Limit(procedure.section));
  }

  std::ostringstream summary;
  for (const Spoiling spoiling : kSpoilings) {
    // Indexing the map adds a zero pair for a spoiling that was never tried, which is then
    // reported as 0/0.
    const auto [caught, tried] = score[spoiling];
    summary << NameOf(spoiling) << ": " << caught << "/" << tried << "; ";
  }
  RecordProperty("caught", summary.str());
}

// A card's records must lie where the card reads them: a spoiling that damaged the chain instead
// would be caught for that alone. Some cards keep their field tuple in the first area, the others
// behind a link in the second.
TEST(SpoiltCardRecord, LiesWhereTheCardReadsIt) {
  constexpr std::uint8_t kFieldFactors = 0x56;
  constexpr unsigned kSecondArea = 0x400;
  // Collects whether a record began in the second area, so it holds two values once both kinds of
  // card have been seen.
  std::set<bool> areas;
  for (const char* model :
       {"PCMFendrilA", "PCMFendrilA-16bit", "PCMFendrilA-2range", "PCMFendrilAV", "PCMFendrilAw"}) {
    for (const std::uint32_t seed : {1, 2, 3, 4, 5, 6}) {
      SCOPED_TRACE(testing::Message() << model << ", seed " << seed);
      const auto board = test::ReadyBoard(test::ProcedureOf(model), seed);
      ASSERT_EQ(host::Calibrate(test::ProcedureOf(model), *board).verdict, host::Verdict::kPass);
      const auto& card = dynamic_cast<const sim::FendrilCard&>(*board);
      const auto tuples = sim::Extensions(card.memory.Chain().value(), kFieldFactors);
      ASSERT_EQ(tuples.size(), 1U);
      const std::span<const std::uint8_t> tuple = tuples.front();
      const Records records = board->StoredRecords(sim::Section::kInput);
      // The tuple is one leading byte and six bytes for each record, so two records make 13. The
      // walk below relies on this, as it steps by six and must land exactly on the end.
      ASSERT_EQ(1 + 6 * records.size(), tuple.size());
      const Bytes stored = board->Stored();
      for (const sim::StoredRecord& record : records) {
        Bytes codes;
        for (const unsigned place : record.bytes) codes.push_back(stored.at(place));
        Bytes applied;
        for (auto rest = tuple.subspan(1); !rest.empty(); rest = rest.subspan(6)) {
          // An entry is its range number followed by five bytes of codes. If no entry has the
          // record's range, `applied` stays empty and the comparison below fails.
          if (rest[0] == record.range) applied.assign(rest.begin() + 1, rest.begin() + 6);
        }
        EXPECT_EQ(codes, applied) << Describe(record);
        // The place of the record's first byte decides: 0x3FF counts as the first area and 0x400
        // as the second.
        areas.insert(record.bytes.front() >= kSecondArea);
      }
    }
  }
  // Fails if the models and seeds above reach just one of the areas, since the other layout would
  // then go untested.
  EXPECT_EQ(areas.size(), 2U);
}

// The automatic procedures, and the software wizards that store factors.
std::vector<const host::Procedure*> BoardsThatCalibrate() {
  std::vector<const host::Procedure*> procedures = test::AutomaticProcedures();
  for (const char* wizard : {"PCMFendrilAw", "PCMUlvaskA", "UlvaskE"}) {
    procedures.push_back(&test::ProcedureOf(wizard));
  }
  // The section is named here because this wizard is tried on its output.
  procedures.push_back(&test::ProcedureOf("PCMTessokB", sim::Section::kOutput));
  return procedures;
}

INSTANTIATE_TEST_SUITE_P(, SpoiltCalibration, testing::ValuesIn(BoardsThatCalibrate()),
                         test::ProcedureName);

}  // namespace
