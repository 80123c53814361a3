#pragma once

#include <ostream>

namespace tov_node {

// Sends the log stream to `out` for the length of a scope: the lines whose level shares a bit with
// `levels`. It starts in decimal with no indentation. Captures nest, and the innermost one listens.
class LogCapture {
 public:
  static constexpr unsigned kAllLevels = ~0u;

  // Where the log goes, and what it carries from one line to the next.
  struct State {
    std::ostream* out = nullptr;
    unsigned levels = 0;
    int depth = 0;
    bool hexadecimal = false;
    bool line_open = false;
  };

  explicit LogCapture(std::ostream& out, unsigned levels = kAllLevels);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

 private:
  State outer_;
};

}  // namespace tov_node
