#pragma once

#include <string>
#include <string_view>

// Numbers to and from text, always with a decimal point, whatever the process's locale.
namespace sys {

// The standard formatted-print conversions.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

// The decimal number at the start of `text`, after any blanks: sign, digits, point, exponent. Never
// hexadecimal, "inf" or "nan". Gives 0.0 where there is none, and infinity for one too large.
double ParseDecimal(std::string_view text);

}  // namespace sys
