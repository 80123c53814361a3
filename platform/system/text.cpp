/*
 * Prints and parses numbers under the "C" locale, so that the decimal separator is a point.
 */
#include "platform/system/text.h"

#include <locale.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace sys {
namespace {

locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
  return classic;
}

}  // namespace

std::string Format(const char* format, ...) {
  // This switches the calling thread only, and the previous locale must be back before returning.
  const locale_t previous = uselocale(ClassicLocale());
  char* characters = nullptr;
  va_list arguments;
  va_start(arguments, format);
  const int length = vasprintf(&characters, format, arguments);
  va_end(arguments);
  uselocale(previous);
  // After a failure the pointer is undefined and must not be freed.
  if (length < 0) return {};
  std::string text(characters, length);
  std::free(characters);
  return text;
}

double ParseDecimal(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  // "0x1F" is cut to "0", and "inf" to nothing, which parses as 0.0.
  const std::string number(text.substr(0, text.find_first_not_of("0123456789+-.eE")));
  return strtod_l(number.c_str(), nullptr, ClassicLocale());
}

}  // namespace sys
