#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/page_manager.h"

// A manual calibration as the checklist that it is.

// The pot that flashes during a step.
struct Pot {
  enum class By { kIndex, kNumber };

  // By its place in the node's list.
  static Pot Index(unsigned index) { return {By::kIndex, index}; }
  // By the number that the node knows it under.
  static Pot Number(unsigned number) { return {By::kNumber, number}; }

  By by;
  unsigned value;
};

// Queues a step's page, given its title and lines.
using PageAdder = std::function<void(dqOldCalPageManager&, const char*, const char* const*)>;

// The page that shows how far the converter's mean reading lies from `target`.
PageAdder InputPage(unsigned range, int target, unsigned samples = 10);

struct TrimStep {
  std::string title;
  Pot pot;
  std::vector<std::string> lines;
  PageAdder page;
  std::optional<unsigned> picture = std::nullopt;  // Where the step needs another board picture.
};

// Queues a page for each step and runs the sheet.
void RunTrimSteps(dqOldCalPageManager& pages, const std::vector<TrimStep>& steps);
