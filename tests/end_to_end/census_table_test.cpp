// The census's table and the README's account drawn from it: that the checked-in files agree, and
// that the comparisons which hold them to the census catch a file wrong in either direction.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/end_to_end/census.h"
#include "tests/support/runs.h"

namespace {

using test::census::Cell;
using test::census::Kind;
using enum Cell::Outcome;

// The names that ReadTable takes as the full list of rows: a document must hold one row for each,
// and none besides.
std::set<std::string> Procedures() {
  std::set<std::string> procedures;
  for (const host::Procedure* each : test::AllProcedures()) procedures.insert(each->Name());
  return procedures;
}

TEST(CensusTable, HasAMadeHeadAndARowOfCellsForEachProcedure) {
  std::vector<std::string> problems;
  // The rows are dropped here. ReadTable reports through `problems` alone, so the empty list below
  // is the whole verdict, and a failure prints what it holds.
  test::census::ReadTable(test::census::SourceFile("docs/census.md"), Procedures(), problems);
  EXPECT_THAT(problems, testing::IsEmpty());
}

TEST(CensusTable, TheReadmeNamesTheModelsOfEachTakenCellAndOfEachFaultBeyondTheTries) {
  std::vector<std::string> problems;
  // `problems` is filled but not checked, as the test above does that. Only the rows matter here.
  const test::census::Rows rows =
      test::census::ReadTable(test::census::SourceFile("docs/census.md"), Procedures(), problems);
  EXPECT_THAT(test::census::ReadmeProblems(test::census::SourceFile("README.md"), rows,
                                           test::census::BeyondTheTries()),
              testing::IsEmpty());
}

TEST(CensusTable, CellsReadAsTheyAreWritten) {
  // Parse must give back an equal cell, and equality compares the doubles exactly. Format writes
  // two decimals, so the figures here have no more than two: 0.8 goes out as "0.80" and comes back
  // as 0.8.
  const Cell cells[] = {
      {.outcome = kTaken, .witness = "word 80, read 3, bit 8", .error = 256.06, .limit = 0.8},
      {.outcome = kRefused},
      {.outcome = kHarmless},
      {.outcome = kNone, .witness = "no memory"},
  };
  for (const Cell& cell : cells) {
    const std::string text = test::census::Format(cell);
    EXPECT_EQ(test::census::Parse(text), cell) << text;
  }
  EXPECT_EQ(test::census::Format(cells[0]), "taken: word 80, read 3, bit 8 (256.06 against 0.80)");
  // Near misses, in order: an unknown outcome, a taken cell without a witness, one without
  // figures, figures without their two decimals, text after the closing bracket, and a none
  // without its reason.
  for (const char* text : {"seen", "taken", "taken: word 80", "taken: x (1 against 2)",
                           "taken: x (1.00 against 2.00) more", "none"}) {
    EXPECT_EQ(test::census::Parse(text), std::nullopt) << text;
  }
}

// The document as the census writes it, with one row for each of `procedures`.
std::string Document(const std::vector<std::string>& procedures) {
  std::string document = test::census::DocumentHead();
  for (const std::string& procedure : procedures) {
    // The six cells stand in the order of `kKinds`, so the taken one, the fourth, falls under
    // kGlitch. The tests below rely on that being the only taken cell of a row.
    document += "| " + procedure + " | refused | harmless | none (no memory) | taken: conversion " +
                "9, bit 2 (3.00 against 1.00) | none (no memory) | none (automatic) |\n";
  }
  return document;
}

TEST(CensusTable, ReadingFailsOnAHeadOrARowThatTheCensusDoesNotMake) {
  const std::set<std::string> procedures = {"GlumarB input", "GlumarB output"};
  const std::string sound = Document({"GlumarB input", "GlumarB output"});
  std::vector<std::string> problems;
  const test::census::Rows rows = test::census::ReadTable(sound, procedures, problems);
  EXPECT_THAT(problems, testing::IsEmpty());
  EXPECT_EQ(rows.at("GlumarB output").at(Kind::kGlitch).witness, "conversion 9, bit 2");

  // Changes the first match in a copy of the sound document. Where `from` is not found,
  // std::string::replace throws, so a reworded head stops the test instead of letting an unchanged
  // document through as a wrong one.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string document = sound;
    document.replace(document.find(from), from.size(), to);
    return document;
  };
  // The last five are a procedure without a row, a second row of one, a row of an unknown
  // procedure, a cell that does not parse and a seventh cell.
  const std::string wrong[] = {
      // Two columns swapped.
      replaced("| Glitch | Memory misread |", "| Memory misread | Glitch |"),
      // A spread described otherwise than the census tries it.
      replaced("0.3 %", "0.2 %"),
      replaced("each bit of the unit flipped", "the low bit flipped"),
      Document({"GlumarB input"}),
      Document({"GlumarB input", "GlumarB output", "GlumarB output"}),
      Document({"GlumarB input", "GlumarB output", "GlumarZ input"}),
      replaced("| refused |", "| seen |"),
      replaced("| none (automatic) |", "| none (automatic) | harmless |"),
  };
  for (const std::string& document : wrong) {
    // Without this, a problem left from the document before would let the next one pass unnoticed.
    problems.clear();
    test::census::ReadTable(document, procedures, problems);
    EXPECT_THAT(problems, testing::Not(testing::IsEmpty()))
        << document.substr(document.size() - 400);
  }
}

TEST(CensusTable, AWitnessHoldsOnlyWhileItStillTakesWithTheSameError) {
  const Cell table{.outcome = kTaken, .witness = "word 80, read 3, bit 8", .error = 5, .limit = 1};
  using Replay = test::census::Replay;
  EXPECT_EQ(
      test::census::Disagreement(
          table,
          Replay{.found = true, .struck = true, .stated_success = true, .error = 5, .limit = 1}),
      "");
  // Each replay fails at one step: no such try, no strike, no stated success, an error within the
  // limit (0.5 against 1), and an error still beyond the limit but not the table's (5.5 for 5).
  const Replay wrong[] = {
      {.found = false},
      {.found = true, .struck = false},
      {.found = true, .struck = true, .stated_success = false, .error = 5, .limit = 1},
      {.found = true, .struck = true, .stated_success = true, .error = 0.5, .limit = 1},
      {.found = true, .struck = true, .stated_success = true, .error = 5.5, .limit = 1},
  };
  for (const Replay& replay : wrong) {
    EXPECT_NE(test::census::Disagreement(table, replay), "");
  }
}

TEST(CensusTable, ASpreadThatFindsMoreThanTheTableFails) {
  const Cell taken{.outcome = kTaken, .witness = "conversion 9, bit 0", .error = 3, .limit = 1};
  const Cell refused{.outcome = kRefused};
  const Cell harmless{.outcome = kHarmless};
  // Both are kNone and differ in the reason: here tries were made and none struck, below there was
  // none to make.
  const Cell unstruck = test::census::NoneOf(Kind::kGlitch, true);
  const Cell no_conversion = test::census::NoneOf(Kind::kGlitch, false);
  struct Case {
    Cell table;
    Cell spread;
    bool exact;
    bool agrees;
  };
  // A spread that is not exact may find less than the table, since the deep census makes more
  // tries: refused in the table agrees with harmless or unstruck. It may not find more, so
  // harmless against refused fails. An exact spread must find the same. The reason of a none
  // counts even when not exact: no conversion to glitch against tries that missed is a
  // disagreement.
  const Case cases[] = {
      {refused, refused, false, true},
      {refused, harmless, false, true},  // The deep census struck a try that the spread lacks.
      {refused, unstruck, false, true},
      {harmless, harmless, true, true},
      {no_conversion, no_conversion, false, true},
      {refused, taken, false, false},
      {harmless, taken, false, false},
      {no_conversion, taken, false, false},
      {harmless, refused, false, false},
      {refused, harmless, true, false},
      {harmless, unstruck, true, false},
      {no_conversion, harmless, false, false},
      {unstruck, refused, false, false},
      {no_conversion, unstruck, false, false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(test::census::Disagreement(each.table, each.spread, each.exact).empty(), each.agrees)
        << "table " << test::census::Format(each.table) << ", spread "
        << test::census::Format(each.spread) << (each.exact ? ", exact" : "");
  }
}

TEST(CensusTable, AReadmeThatNamesOtherModelsThanTheTakersFails) {
  std::vector<std::string> problems;
  // Both rows take a glitch and have no memory misread, so the README's glitch line must name both
  // models, and its misread line can draw on `beyond` alone.
  const test::census::Rows rows = test::census::ReadTable(
      Document({"GlumarB input", "VemrinA output"}), {"GlumarB input", "VemrinA output"}, problems);
  // This procedure has no row in the table; being listed here is enough to make its model a taker.
  const std::vector<test::census::Taker> beyond = {
      {"ZunketA-vox input", Kind::kMemoryMisread, "a word misread"}};
  // The README names models, without the "input" or "output" of the table's procedures. The second
  // item wraps in mid-sentence, so a line break between the title and "Taken by: " must not hide
  // the list.
  const auto readme = [](const std::string& glitch, const std::string& misread) {
    return "Text.\n\n- **One glitched conversion**, by a bit. Taken by: " + glitch +
           ".\n- **A calibration memory that misreads a word once**, as it\n  loads it. Taken "
           "by: " +
           misread + ".\n\nMore.\n";
  };
  EXPECT_THAT(test::census::ReadmeProblems(readme("GlumarB, VemrinA", "ZunketA-vox"), rows, beyond),
              testing::IsEmpty());
  // The third also names VemrinA for a misread, where its cell is a none.
  for (const std::string& wrong : {
           readme("GlumarB", "ZunketA-vox"),                    // Leaves out a taker.
           readme("GlumarB, VemrinA, HobrinQ", "ZunketA-vox"),  // Names one that takes none.
           readme("GlumarB, VemrinA", "VemrinA"),               // Leaves out one beyond the tries.
       }) {
    EXPECT_THAT(test::census::ReadmeProblems(wrong, rows, beyond), testing::Not(testing::IsEmpty()))
        << wrong;
  }
}

}  // namespace
