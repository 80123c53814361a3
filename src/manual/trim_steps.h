#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/cal_method.h"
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

// The page of any adding operation, with the arguments that follow its title and lines.
template <class Operation, class... Arguments>
PageAdder PageOf(Operation add, Arguments... arguments) {
  return [=](dqOldCalPageManager& pages, const char* title, const char* const* lines) {
    (pages.*add)(title, lines, arguments...);
  };
}

constexpr unsigned kUsualScale = 1;
constexpr unsigned kUsualSamples = 10;

// The page that shows how far the converter's mean reading lies from `target`.
PageAdder InputPage(unsigned range, int target, unsigned samples = kUsualSamples);
// The page that holds an output at `code` and shows what the voltmeter should read.
PageAdder OutputPage(unsigned range, unsigned channel, unsigned code, double volts);
// The page that shows what the voltmeter should read at a reference.
PageAdder ReferencePage(double volts);

using Lines = std::vector<std::string>;

// "Range: +/-5 Volts"
std::string RangeLine(const VoltRange& range);

// The range, a test voltage with four decimals and its pins, and what to do then.
Lines SourceLines(const VoltRange& range, double volts, int signal_pin, int ground_pin,
                  const char* adjust = "3. Adjust flashing trim pot for 0 counts.");

inline constexpr char kAdjustToShownVoltage[] =
    "3. Adjust the flashing trim pot to the specified voltage below.";

// A heading, the pins for the voltmeter's leads, and what to do then. Some boards' instructions
// write the leads with capitals.
enum class Leads { kLowerCase, kCapitalised };
Lines VoltmeterLines(const std::string& heading, Leads leads, int plus_pin, int minus_pin,
                     const std::string& adjust = kAdjustToShownVoltage);

// The target of an offset that is trimmed at 0 V, or on a unipolar range five steps above.
inline int OffsetTarget(const VoltRange& range) { return range.bipolar ? range.mid_code() : 5; }

// How many decimals a test voltage gets: the lower the range, the more.
int Decimals(const VoltRange& range);
int FineDecimals(const VoltRange& range);

struct TrimStep {
  std::string title;
  Pot pot;
  Lines lines;
  PageAdder page;
  std::optional<unsigned> picture = std::nullopt;  // Where the step needs another board picture.
};

// Queues a page for each step and runs the sheet.
void RunTrimSteps(dqOldCalPageManager& pages, const std::vector<TrimStep>& steps);
