#include "tests/end_to_end/census.h"

#include <fstream>
#include <sstream>

namespace test::census {

namespace {

std::string Contents(const std::string& file) {
  std::ostringstream contents;
  contents << std::ifstream(std::string(TOV_SOURCE_DIR) + "/" + file).rdbuf();
  return contents.str();
}

}  // namespace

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

}  // namespace

const char* KindName(Kind kind) { return kKindWords[static_cast<int>(kind)].name; }
const char* KindTitle(Kind kind) { return kKindWords[static_cast<int>(kind)].title; }

Cell NoneOf(Kind kind, bool tried) {
  if (tried) return "none (unstruck)";
  switch (kind) {
    case Kind::kReferenceOff:
    case Kind::kReferenceMisread:
      return "none (no reference)";
    case Kind::kErasedWord:
    case Kind::kMemoryMisread:
      return "none (no memory)";
    case Kind::kGlitch:
      return "none (no conversion)";
    case Kind::kCareless:
      return "none (automatic)";
  }
  return "";
}

std::vector<std::string> TableRows() {
  std::istringstream table(Contents("docs/census.md"));
  std::vector<std::string> rows;
  for (std::string line; std::getline(table, line);) {
    if (line.starts_with("| ") && !line.starts_with("| Procedure ")) rows.push_back(line);
  }
  return rows;
}

Cell TableCell(const std::string& procedure, Kind kind) {
  for (const std::string& row : TableRows()) {
    if (!row.starts_with("| " + procedure + " |")) continue;
    std::istringstream fields(row.substr(procedure.size() + 4));
    std::string cell;
    for (int k = 0; k <= static_cast<int>(kind); ++k) std::getline(fields, cell, '|');
    return cell.substr(1, cell.size() - 2);
  }
  return {};
}

std::set<std::string> ReadmeTakers(Kind kind) {
  // A line of the list, with the lines that continue it.
  std::istringstream readme(Contents("README.md"));
  const std::string start = std::string("- **") + KindTitle(kind) + "**";
  std::string item;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with(start)) {
      item = line;
    } else if (!item.empty() && line.starts_with("  ")) {
      item += " " + line.substr(line.find_first_not_of(' '));
    } else if (!item.empty()) {
      break;
    }
  }
  std::set<std::string> models;
  const std::size_t from = item.find("Taken by: ");
  if (from == std::string::npos) return models;
  std::istringstream names(item.substr(from + 10, item.find('.', from) - from - 10));
  for (std::string name; std::getline(names, name, ',');) {
    models.insert(name.substr(name.find_first_not_of(' ')));
  }
  return models;
}

}  // namespace test::census
