#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text files of coefficients and reference voltages: free text, a line that contains a heading,
// then one value a line. Nothing but the count ends a section, not even another heading.

inline constexpr std::string_view kDigits = "0123456789";

// Up to `count` of the lines after the heading that hold one of the characters in `marks`. Nothing
// when the file cannot be read.
std::optional<std::vector<std::string>> ReadSection(const std::string& path,
                                                    std::string_view heading, std::size_t count,
                                                    std::string_view marks = kDigits);

// The number at the start of a line: hexadecimal after "0x", octal after "0", else decimal. Any
// other text before it, a sign too, gives 0; a number beyond 32 bits gives 0xFFFFFFFF.
std::uint32_t ParseCoefficient(std::string_view line);

// Where a reference voltage starts in its line.
enum class ValueStart { kFirstDigit, kFirstDigitOrMinus };

// The section "Reference Voltages". Nothing unless it holds `count` values that all fit a float.
std::optional<std::vector<float>> ReadReferenceSection(const std::string& path, std::size_t count,
                                                       ValueStart start);
