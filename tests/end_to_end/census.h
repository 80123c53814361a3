#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace test::census {

// The kinds of fault that strike behind the library's back, as the census tries them.
enum class Kind {
  kReferenceOff,      // Every stored reference a little off its true value.
  kReferenceMisread,  // One read of one stored reference with one bit flipped.
  kErasedWord,        // A reference, or any other word that the run loads, erased.
  kGlitch,            // One conversion, or one comparator reading, with one bit flipped.
  kMemoryMisread,     // One read of any other word that the run loads with one bit flipped.
  kCareless,          // OK at every step, or a source 2 % low or not applied at all.
};
inline constexpr Kind kKinds[] = {Kind::kReferenceOff, Kind::kReferenceMisread, Kind::kErasedWord,
                                  Kind::kGlitch,       Kind::kMemoryMisread,    Kind::kCareless};

// The column of the table, and the bold title of the README's line on the kind.
const char* KindName(Kind kind);
const char* KindTitle(Kind kind);

// What the tries make, in both their depths.
//
// The deep census, which writes the table, tries every read of a word with every bit of its unit.
// The census in CI replays the witness of each taken cell and tries a spread on every other one:
// a low, a middle and the top bit, at a reference's first, middle and last read and at a word's
// first.
inline constexpr double kDeepOffRatios[] = {1.001, 0.999, 1.003, 0.997, 1.01, 0.99};
inline constexpr double kSpreadOffRatios[] = {1.001, 0.999, 1.003, 0.997};
// A run's conversions are glitched at the middle of each of these parts of the run: by every bit in
// the deep census, by the low and the top bit in the spread.
inline constexpr long kGlitchParts[] = {8, 16, 64, 256};
inline constexpr long kSpreadGlitchParts[] = {8, 16, 64};
// Under the sanitizers the census in CI takes every `kSampleEvery`th cell, and glitches its spread
// at the middle of each of these parts only.
inline constexpr int kSampleEvery = 11;
inline constexpr long kSampledGlitchParts[] = {8};
inline constexpr double kSourceRatios[] = {0.98, 0.0};

// What a cell of the table says, and what a census of it found.
struct Cell {
  enum class Outcome { kTaken, kRefused, kHarmless, kNone };
  Outcome outcome = Outcome::kNone;
  // Taken: the try that takes it, as the census names its tries. None: why, in a word.
  std::string witness = {};
  // Taken: the worst error that the witness leaves, and the limit.
  double error = 0;
  double limit = 0;

  bool operator==(const Cell&) const = default;
};
// "taken: word 80, read 3, bit 8 (256.06 against 0.80)", "refused", "harmless", "none (no memory)"
std::string Format(const Cell& cell);
std::optional<Cell> Parse(const std::string& text);
// Why no try of this kind struck: none did, or there was none to make.
Cell NoneOf(Kind kind, bool tried);

// What the census in CI found of a cell: the witness replayed, where the table holds one, else the
// spread tried. Empty where it agrees with the table, else why not.
struct Replay {
  bool found = false;  // The witness is one of the census's tries.
  bool struck = false;
  bool stated_success = false;
  double error = 0;
  double limit = 0;
};
std::string Disagreement(const Cell& table, const Replay& replay);
// `exact`: the spread of this kind is every try that the deep census makes.
std::string Disagreement(const Cell& table, const Cell& spread, bool exact);

// docs/census.md: what stands above its rows, made from the kinds and their tries above, so that a
// changed spread or column shows there.
std::string DocumentHead();
std::string TableHeader();

// The rows of a table, by procedure, each with a cell of every kind. `problems` gets what is
// wrong with the document: a head other than `DocumentHead()`, a row that is not one, a cell that
// does not parse, a second row of a procedure, a row of none, a procedure without one.
using Rows = std::map<std::string, std::map<Kind, Cell>>;
Rows ReadTable(const std::string& document, const std::set<std::string>& procedures,
               std::vector<std::string>& problems);

// A model, and a kind of fault that one of its procedures takes beyond the census's tries.
struct Taker {
  std::string procedure;  // As `tovcal list` names it.
  Kind kind;
  std::string what;
  bool beyond = true;  // None of the deep census's tries makes it.
};
// The faults that `unseen_faults_test.cpp` shows a run to take, most of them beyond the census's
// tries.
std::vector<Taker> BeyondTheTries();
// The models that the README's line on the kind names as taking it: after "Taken by: ", up to
// the full stop, separated by commas.
std::set<std::string> ReadmeTakers(const std::string& readme, Kind kind);
// What is wrong with the README's lines: a model named that takes no cell of the kind, nor a fault
// beyond the tries; a model that does and is not named.
std::vector<std::string> ReadmeProblems(const std::string& readme, const Rows& rows,
                                        std::span<const Taker> beyond);

// A file of the source tree, as it stands.
std::string SourceFile(const std::string& path);

}  // namespace test::census
