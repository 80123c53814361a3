#pragma once

#include <string>
#include <utility>

#include "device_interface/export.h"

// The text type of the device and node libraries. A null pointer gives the empty text.
class TOV_EXPORT dqString {
 public:
  dqString() {}
  dqString(const char* text) : text_(text != nullptr ? text : "") {}
  dqString(std::string text) : text_(std::move(text)) {}

  const char* c_str() const { return text_.c_str(); }
  const std::string& str() const { return text_; }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }

  bool operator==(const dqString& other) const { return text_ == other.text_; }

 private:
  std::string text_;
};
