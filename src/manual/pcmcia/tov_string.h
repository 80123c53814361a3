#pragma once

#include <cstddef>
#include <string>

// An owned copy of a text.
class tovString {
 public:
  tovString(const char* text) : text_(text) {}

  std::size_t Length() const { return text_.size(); }
  const char* c_str() const { return text_.c_str(); }

 private:
  std::string text_;
};
