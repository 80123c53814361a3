#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/procedure.h"

namespace test::census {

// The kinds of fault that strike behind the library's back, as the census tries them.
enum class Kind {
  kReferenceOff,      // Every stored reference 0.1 % off its true value, either way.
  kReferenceMisread,  // One stored reference misread once: a low, a middle and the top bit of a
                      // unit.
  kErasedWord,        // A reference, or any other word that the run loads, erased.
  kGlitch,            // One conversion with its low or its top bit flipped, at 8 points of the run.
  kMemoryMisread,     // Any other word that the run loads, misread once by its low or its top bit.
  kCareless,          // OK at every step, or a source 2 % low or not applied at all.
};
inline constexpr Kind kKinds[] = {Kind::kReferenceOff, Kind::kReferenceMisread, Kind::kErasedWord,
                                  Kind::kGlitch,       Kind::kMemoryMisread,    Kind::kCareless};

// The column of the table, and the bold title of the README's line on the kind.
const char* KindName(Kind kind);
const char* KindTitle(Kind kind);

using Cell = std::string;  // "taken", "seen", or "none (why)"

// Why no try of this kind struck: none did, or there was none to make.
Cell NoneOf(Kind kind, bool tried);

// What docs/census.md holds: its rows, and one cell. Empty where there is no such row.
std::vector<std::string> TableRows();
Cell TableCell(const std::string& procedure, Kind kind);
// The models that the README's line on the kind names as taking it: after "Taken by: ", up to
// the full stop, separated by commas.
std::set<std::string> ReadmeTakers(Kind kind);

}  // namespace test::census
