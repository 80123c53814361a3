/*
 * Turns the cells of the census's table into text and back, and puts into words where the table, a
 * fresh run and the README disagree. `DocumentHead` writes the prose above the table from the same
 * constants that set the tries, and `ReadTable` wants a document to begin with exactly that text
 * before its rows. The rows it returns can go on to `ReadmeProblems`, and their cells to
 * `Disagreement`. Problems are handed back as strings for the caller to report: an empty string or
 * an empty list means agreement.
 */
#include "tests/end_to_end/census.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

namespace test::census {

namespace {

struct KindWords {
  const char* name;   // The table's column.
  const char* title;  // The README's line.
};

// In the order of `Kind`.
constexpr KindWords kKindWords[] = {
    {"Reference off", "A stored reference a little off its true value"},
    {"Reference misread", "A stored reference misread once"},
    {"Erased word", "An erased stored word"},
    {"Glitch", "One glitched conversion"},
    {"Memory misread", "A calibration memory that misreads a word once"},
    {"Careless", "A careless technician"},
};

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "0.1 %, 0.3 % and 1 %" of the ratios that stand above 1.
std::string Percents(std::span<const double> ratios) {
  // A ratio of 1.01 gives "1.0", loses its ".0" and becomes "1~%", while 1.003 gives "0.3~%".
  // Ratios of 1 or less are dropped, since the sentences built from this text say themselves that
  // the error goes both ways.
  std::vector<std::string> words;
  for (const double ratio : ratios) {
    if (ratio <= 1) continue;
    std::string percent = Fixed((ratio - 1) * 100, 1);
    if (percent.ends_with(".0")) percent.resize(percent.size() - 2);
    words.push_back(percent + "~%");  // Folded as one word.
  }
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
  }
  return text;
}

// "8th, 16th and 64th"
std::string Parts(std::span<const long> parts) {
  // Every number gets "th", so the parts must be numbers that read well with it: 8, 16 or 64, but
  // not 2 or 3.
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    text += (i == 0                  ? ""
             : i + 1 == parts.size() ? " and "
                                     : ", ") +
            std::to_string(parts[i]) + "th";
  }
  return text;
}

// A run cut into n parts is struck once in the middle of each, so the points are the sum of the
// parts: 8, 16 and 64 make 88.
long Points(std::span<const long> parts) { return std::accumulate(parts.begin(), parts.end(), 0L); }

// Strips spaces only, not tabs, and gives an empty string for a text of nothing but spaces.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The enumerator's value is the index, so a new kind needs its entry in `kKindWords` at the same
// position.
const char* KindName(Kind kind) { return kKindWords[static_cast<int>(kind)].name; }
const char* KindTitle(Kind kind) { return kKindWords[static_cast<int>(kind)].title; }

// The wording is a file format: `Parse` must read back what this writes, and the comparisons of
// errors work on this text, hence to two decimals. In a cell of kind none, the witness holds the
// reason instead of a try.
std::string Format(const Cell& cell) {
  switch (cell.outcome) {
    case Cell::Outcome::kTaken:
      return "taken: " + cell.witness + " (" + Fixed(cell.error, 2) + " against " +
             Fixed(cell.limit, 2) + ")";
    case Cell::Outcome::kRefused:
      return "refused";
    case Cell::Outcome::kHarmless:
      return "harmless";
    case Cell::Outcome::kNone:
      return "none (" + cell.witness + ")";
  }
  return {};
}

std::optional<Cell> Parse(const std::string& text) {
  if (text == "refused") return Cell{.outcome = Cell::Outcome::kRefused};
  if (text == "harmless") return Cell{.outcome = Cell::Outcome::kHarmless};
  if (text.starts_with("none (") && text.ends_with(")")) {
    // The opening "none (" takes 6 characters and the closing bracket 1. "none (automatic)" has
    // 16, so 16 - 7 = 9 characters are kept from position 6: "automatic".
    return Cell{.outcome = Cell::Outcome::kNone, .witness = text.substr(6, text.size() - 7)};
  }
  // Searched from the end, because the witness may itself contain " (".
  const std::size_t figures = text.rfind(" (");
  if (!text.starts_with("taken: ") || figures == std::string::npos || !text.ends_with(")")) {
    return std::nullopt;
  }
  // In "taken: (1.00 against 2.00)" the bracket's space is the one at position 6, so the length
  // wraps around and the witness takes in the rest of the text. The comparison with `Format` below
  // then turns the cell down.
  Cell cell{.outcome = Cell::Outcome::kTaken, .witness = text.substr(7, figures - 7)};
  char rest = 0;
  // The third conversion catches the closing bracket, which a bare literal in the pattern would
  // not report as missing. Writing the cell out again and comparing admits only the exact form
  // that `Format` gives: "1.5" in place of "1.50" is refused, as is anything between the figures
  // and the end.
  if (std::sscanf(text.c_str() + figures, " (%lf against %lf%c", &cell.error, &cell.limit, &rest) !=
          3 ||
      rest != ')' || Format(cell) != text) {
    return std::nullopt;
  }
  return cell;
}

// Once there were tries, the reason is "unstruck" whatever the kind. The other reasons depend on
// the kind alone. `DocumentHead` explains these words to the reader and `Disagreement` compares
// against "unstruck", so a changed word must change there too.
Cell NoneOf(Kind kind, bool tried) {
  Cell cell{.outcome = Cell::Outcome::kNone};
  if (tried) {
    cell.witness = "unstruck";
    return cell;
  }
  switch (kind) {
    case Kind::kReferenceOff:
    case Kind::kReferenceMisread:
      cell.witness = "no reference";
      break;
    case Kind::kErasedWord:
    case Kind::kMemoryMisread:
      cell.witness = "no memory";
      break;
    case Kind::kGlitch:
      cell.witness = "no conversion";
      break;
    case Kind::kCareless:
      cell.witness = "automatic";
      break;
  }
  return cell;
}

// Checks a taken cell against a replay of its witness. The tests run from the most basic failure
// to the finest, so that the message names the first thing that went wrong: no such try, no
// strike, no stated success, no excess error, another error.
std::string Disagreement(const Cell& table, const Replay& replay) {
  const std::string witness = "the witness \"" + table.witness + "\"";
  if (!replay.found) return witness + " is no try of the census";
  if (!replay.struck) return witness + " no longer strikes";
  const Cell now{.outcome = Cell::Outcome::kTaken,
                 .witness = table.witness,
                 .error = replay.error,
                 .limit = replay.limit};
  const std::string figures =
      " (" + Fixed(replay.error, 2) + " against " + Fixed(replay.limit, 2) + ")";
  if (!replay.stated_success) return witness + " no longer takes: the run states a failure";
  // An error equal to the limit is still within it, so it does not count as taken.
  if (replay.error <= replay.limit) {
    return witness + " no longer takes: the board ends within its limit" + figures;
  }
  // Compared as text, because a cell read from the table has only two decimals: a replayed 3.14159
  // agrees with a stored 3.14.
  if (Format(now) != Format(table)) return witness + " leaves another error" + figures;
  return {};
}

// Checks a cell against what a set of tries found. With `exact` the two must be equal; without it
// the spread is taken as a smaller sample, so it may find less than the table holds but nothing
// that contradicts it.
std::string Disagreement(const Cell& table, const Cell& spread, bool exact) {
  using enum Cell::Outcome;
  const std::string found =
      "the census finds \"" + Format(spread) + "\" where the table holds \"" + Format(table) + "\"";
  // Reported even where the table holds a taken cell too.
  if (spread.outcome == kTaken) return found + ", and marks no witness";
  // Whether a fault can strike at all does not depend on how many tries are made, so a none on
  // either side must match in its reason as well. The one exception is a spread that was tried and
  // struck nothing.
  if ((exact || table.outcome == kNone || spread.outcome == kNone) && spread != table) {
    // Where the spread struck nothing, the deep census may still have struck something.
    if (!exact && spread.outcome == kNone && spread.witness == "unstruck" &&
        table.outcome != kNone) {
      return {};
    }
    return found;
  }
  // One refusal is enough to disprove harmless, which speaks for every try that struck. The
  // reverse passes: a harmless spread under a refused cell may just have missed the try that was
  // refused.
  if (spread.outcome == kRefused && table.outcome == kHarmless) return found;
  return {};
}

// `ReadTable` assigns columns by position in `kKinds`, the order used here, and skips these two
// lines by how they begin.
std::string TableHeader() {
  std::string header = "| Procedure |";
  for (const Kind kind : kKinds) header += std::string(" ") + KindName(kind) + " |";
  header += "\n|---|";
  for ([[maybe_unused]] const Kind kind : kKinds) header += "---|";
  return header + "\n";
}

namespace {

// Each paragraph or item on one line, folded to the width of the project's text; an item's lines
// after its first are indented under it.
std::string Folded(const std::vector<std::string>& paragraphs) {
  constexpr std::size_t kWidth = 100;
  std::string text;
  for (const std::string& paragraph : paragraphs) {
    const std::string indent = paragraph.starts_with("- ") ? "  " : "";
    std::istringstream words(paragraph);
    std::string line;
    // Splitting on white space makes the breaks inside a paragraph irrelevant, and an empty
    // paragraph comes out as a blank line.
    for (std::string word; words >> word;) {
      // The 1 counts the space that would join the word, so a line may reach exactly 100
      // characters. A first word longer than that stays whole.
      if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
        text += line + "\n";
        line = indent;
      }
      line += (line.empty() || line == indent ? "" : " ") + word;
    }
    text += line + "\n";
  }
  // Done only after folding, so that "1~%" moved as one word and cannot be split at a line's end.
  // No paragraph can therefore show a real "~".
  std::ranges::replace(text, '~', ' ');
  return text;
}

}  // namespace

// `ReadTable` compares this text character by character, so a change to the prose, to the ratios
// or parts, or to the takers listed below calls for the stored document to be written anew.
std::string DocumentHead() {
  const auto bold = [](Kind kind) { return std::string("- **") + KindName(kind) + "**: "; };
  std::vector<std::string> head = {
      "# The census",
      "",
      "Every procedure, on a board that starts out wrong, tried with every kind of fault that "
      "strikes behind the library's back, and judged by the board's own truth after a power "
      "cycle. A try counts only where its fault struck: the memory misread or loaded the word, the "
      "converter or the comparator gave out the glitched code, the source gave a level other than "
      "the one it was set to. A try whose run ends cancelled, or without a stated success or "
      "failure, fails the census.",
      "",
      "- **taken**: some try states a success of a board outside its limit. The cell names its "
      "witness, the first such try, and the worst error that it leaves against the limit.",
      "- **refused**: no try is taken, and some try in which the fault struck ends in a stated "
      "failure, or in a rejection that the run logs.",
      "- **harmless**: every try in which the fault struck states a success of a board within its "
      "limit.",
      "- **none**: no try struck. Why, in a word: *no reference*, the board stores none that the "
      "library reads; *no memory*, the library loads nothing from a calibration memory; *no "
      "conversion*, it reads no converter or comparator of its own (the device measures itself, "
      "or a person reads a meter); *automatic*, no step waits for a person; *unstruck*, there "
      "were tries, and none struck.",
      "",
      "The kinds, as `scripts/census` tries them to write this table:",
      "",
      bold(Kind::kReferenceOff) + "every stored reference voltage " + Percents(kDeepOffRatios) +
          " above, and below, the true one.",
      bold(Kind::kReferenceMisread) +
          "every read in the run of every unit (a byte or a 16-bit word) of every stored "
          "reference, with each bit of the unit flipped.",
      bold(Kind::kErasedWord) +
          "each reference, and each other word that the run loads (reads before it writes it), "
          "erased before the run.",
      bold(Kind::kGlitch) +
          "one conversion, or one reading of a Morvek's comparator, with each bit of its code "
          "flipped, at the middle of each " +
          Parts(kGlitchParts) +
          " of the run's conversions: " + std::to_string(Points(kGlitchParts)) + " points.",
      bold(Kind::kMemoryMisread) +
          "every read in the run of every other word that the run loads, with each bit of its "
          "unit flipped.",
      bold(Kind::kCareless) +
          "a technician who presses OK at every step, a source that gives 2~% less than it is set "
          "to, and one that gives nothing.",
      "",
      "It tries these and no more: no glitch between those points, no second fault in a run, no "
      "other seed than 2. `tests/end_to_end/unseen_faults_test.cpp` shows faults beyond them "
      "that a run takes:",
  };
  for (const Taker& taker : BeyondTheTries()) {
    if (taker.beyond)
      head.push_back("- " + taker.procedure + ", " + KindName(taker.kind) + ": " + taker.what +
                     ".");
  }
  // Added after the loop because the takers stand in the middle of the text. The empty first entry
  // closes their list, and the empty last one sets the table apart from the prose.
  head.insert(
      head.end(),
      {"",
       "The census in CI, `tests/end_to_end/census_test.cpp`, replays the witness of every taken "
       "cell and fails where it no longer takes, or leaves another error. On every other cell it "
       "tries a spread, and fails where a try takes, or where what the spread finds cannot stand "
       "beside the cell: references " +
           Percents(kSpreadOffRatios) +
           " off either way; a low, a middle and the top bit of a unit at a reference's first, "
           "middle and last read and at the first read of each other word; the low and the top "
           "bit of a code at the middle of each " +
           Parts(kSpreadGlitchParts) + " of the run's conversions, " +
           std::to_string(Points(kSpreadGlitchParts)) +
           " points; every erased word and every careless technician above. Under the sanitizers "
           "it takes every " +
           std::to_string(kSampleEvery) +
           "th cell, and glitches its spread at the middle of each " + Parts(kSampledGlitchParts) +
           " only.",
       ""});
  // The header stays out of the folding, which would run its two lines into one.
  return Folded(head) + TableHeader();
}

// Collects every problem instead of stopping at the first, and returns the rows it could read even
// then.
Rows ReadTable(const std::string& document, const std::set<std::string>& procedures,
               std::vector<std::string>& problems) {
  Rows rows;
  const std::string head = DocumentHead();
  if (!document.starts_with(head)) {
    problems.push_back("the table's head is not what the census makes of its kinds and tries");
  }
  // Where the head differs, the whole document is searched, so the rows are still checked; the
  // prose falls away because only lines that begin with "| " count.
  std::istringstream lines(document.substr(document.starts_with(head) ? head.size() : 0));
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| ") || line.starts_with("| Procedure ")) continue;
    std::vector<std::string> fields;
    // Without its first bar, "| a | b |" splits into " a " and " b ", and the closing bar adds no
    // empty field. A row thus has the procedure and one field for each kind, and no cell may
    // contain a bar.
    std::istringstream cells(line.substr(1));
    for (std::string field; std::getline(cells, field, '|');) fields.push_back(Trimmed(field));
    if (fields.size() != std::size(kKinds) + 1) {
      problems.push_back("a row of another width: " + line);
      continue;
    }
    const std::string& procedure = fields[0];
    if (!procedures.contains(procedure)) problems.push_back("a row of no procedure: " + procedure);
    if (rows.contains(procedure)) problems.push_back("a second row of " + procedure);
    // A second row of a procedure is reported above and then overwrites the first.
    auto& row = rows[procedure];
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
      const std::optional<Cell> cell = Parse(fields[k + 1]);
      if (!cell) problems.push_back(procedure + ": a cell that is none: " + fields[k + 1]);
      // An unreadable cell is stored as a default one, so each row holds every kind and the `at`
      // in `ReadmeProblems` finds it.
      row[kKinds[k]] = cell.value_or(Cell{});
    }
  }
  for (const std::string& procedure : procedures) {
    if (!rows.contains(procedure)) problems.push_back("no row of " + procedure);
  }
  return rows;
}

// Gives the names between "Taken by: " and the next full stop, split at commas, or an empty set
// where the item or that phrase is absent. A name can therefore contain neither a full stop nor a
// comma.
std::set<std::string> ReadmeTakers(const std::string& readme, Kind kind) {
  // A line of the list, with the lines that continue it.
  std::istringstream lines(readme);
  const std::string start = std::string("- **") + KindTitle(kind) + "**";
  std::string item;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(start)) {
      item = line;
    } else if (!item.empty() && line.starts_with("  ")) {
      // Joined with a single space, so "Taken by: " is found even where the README breaks the line
      // inside it.
      item += " " + line.substr(line.find_first_not_of(' '));
    } else if (!item.empty()) {
      break;
    }
  }
  std::set<std::string> models;
  const std::size_t from = item.find("Taken by: ");
  if (from == std::string::npos) return models;
  std::istringstream names(item.substr(from + 10, item.find('.', from) - from - 10));
  for (std::string name; std::getline(names, name, ',');) models.insert(Trimmed(name));
  return models;
}

// Compares in both directions: a model that takes a fault must be named in the README's line for
// that kind, and a named model must take one, in the table or in `beyond`.
std::vector<std::string> ReadmeProblems(const std::string& readme, const Rows& rows,
                                        std::span<const Taker> beyond) {
  const auto model = [](const std::string& procedure) {
    // The model is the procedure's first word, or all of it where there is no space.
    return procedure.substr(0, procedure.find(' '));
  };
  std::vector<std::string> problems;
  for (const Kind kind : kKinds) {
    std::map<std::string, std::string> takers;  // Each model, with a procedure that takes it.
    for (const auto& [procedure, cells] : rows) {
      // `emplace` keeps the first procedure met for a model, so a model left out is reported once
      // for each kind, with that procedure as the example.
      if (cells.at(kind).outcome == Cell::Outcome::kTaken)
        takers.emplace(model(procedure), procedure);
    }
    for (const Taker& taker : beyond) {
      if (taker.kind == kind) takers.emplace(model(taker.procedure), taker.procedure);
    }
    const std::set<std::string> named = ReadmeTakers(readme, kind);
    const std::string line = std::string("the README's line on \"") + KindTitle(kind) + "\" ";
    for (const auto& [taker, procedure] : takers) {
      if (!named.contains(taker)) problems.push_back(line + "leaves out " + procedure);
    }
    for (const std::string& name : named) {
      if (!takers.contains(name)) problems.push_back(line + "names " + name + ", which takes none");
    }
  }
  return problems;
}

// The path is relative to the source directory set at build time. A file that cannot be opened
// yields an empty string, not an exception; `ReadTable` then reports the head and every
// procedure's row.
std::string SourceFile(const std::string& path) {
  std::ostringstream contents;
  contents << std::ifstream(std::filesystem::path(TOV_SOURCE_DIR) / path).rdbuf();
  return contents.str();
}

}  // namespace test::census
