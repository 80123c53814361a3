/*
 * Extracts calibration numbers from free text in two stages: ReadSection collects the raw lines
 * that follow a heading, and a parser then turns one line into a number. ReadReferenceSection runs
 * both stages for voltages, while ParseCoefficient works on a single line that its caller has
 * already obtained. ReadSection returns a short section as it is, so its callers must compare the
 * size with the count they asked for.
 */
#include "framework/value_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/system/text.h"

namespace {

// Keeps only the start of an absurdly long line, so that no file can exhaust the memory.
bool ReadLine(std::istream& file, std::string& line) {
  constexpr std::size_t kLongestLine = 1 << 16;
  line.clear();
  for (char character = 0; file.get(character);) {
    if (character == '\n') return true;
    if (line.size() < kLongestLine) line += character;
  }
  // A last line without a newline still counts. Nothing collected here means the end of the file,
  // whereas a blank line inside the file has already returned true.
  return !line.empty();
}

}  // namespace

std::optional<std::vector<std::string>> ReadSection(const std::string& path,
                                                    std::string_view heading, std::size_t count,
                                                    std::string_view marks) {
  // A device or a pipe might never end.
  std::error_code unused;
  if (!std::filesystem::is_regular_file(path, unused)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;

  std::vector<std::string> values;
  bool in_section = false;
  for (std::string line; values.size() < count && ReadLine(file, line);) {
    if (!in_section) {
      // The heading's own line is never taken as a value, even if it holds a digit, because values
      // are looked for from the next line on.
      in_section = line.find(heading) != std::string::npos;
    } else if (line.find_first_of(marks) != std::string::npos) {
      values.push_back(line);
    }
  }
  return values;
}

std::uint32_t ParseCoefficient(std::string_view line) {
  // A blank line gives npos, which the minimum turns into the full length, so that the view
  // becomes empty instead of being cut out of range.
  line.remove_prefix(std::min(line.find_first_not_of(" \t\v\f\r"), line.size()));
  // "010" gives 8, "0x10" gives 16 and "10" gives 10. "089" gives 0, as octal parsing stops at the
  // 8.
  int base = line.starts_with('0') ? 8 : 10;
  if (line.starts_with("0x") || line.starts_with("0X")) {
    base = 16;
    line.remove_prefix(2);
  }
  std::uint32_t value = 0;
  const auto result = std::from_chars(line.data(), line.data() + line.size(), value, base);
  // from_chars leaves the value untouched when it fails, so text without a leading number keeps
  // the initial 0.
  return result.ec == std::errc::result_out_of_range ? 0xFFFFFFFF : value;
}

std::optional<std::vector<float>> ReadReferenceSection(const std::string& path, std::size_t count,
                                                       ValueStart start) {
  const std::string marks = std::string(kDigits) + (start == ValueStart::kFirstDigit ? "" : "-");
  const auto lines = ReadSection(path, "Reference Voltages", count, marks);
  if (!lines || lines->size() != count) return std::nullopt;

  std::vector<float> references;
  for (const std::string_view line : *lines) {
    // The search always succeeds, since ReadSection kept only lines with one of these marks.
    // "-2.5" is read from the 2 with kFirstDigit, and from the minus otherwise.
    const double volts = sys::ParseDecimal(line.substr(line.find_first_of(marks)));
    // Tested as a double, because converting a value outside the float's range would be undefined.
    if (std::abs(volts) > std::numeric_limits<float>::max()) return std::nullopt;
    references.push_back(static_cast<float>(volts));
  }
  return references;
}
