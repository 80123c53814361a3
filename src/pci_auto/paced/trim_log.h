#pragma once

#include <string_view>

#include "device_interface/log_stream.h"
#include "pci_auto/paced/trim_codes.h"
#include "pci_auto/paced/trim_search.h"

// The lines that many searches write to the trace.

void LogValue(std::string_view label, auto value) { lout(kLogStep) << label << value << endl; }
inline void LogLine(std::string_view text = {}) { lout(kLogStep) << text << endl; }
// One step of a search, and an empty line.
void LogOffsetStep(std::uint8_t code);
void LogGainStep(const char* label, double measured, const char* code_label, std::uint8_t code);

// "gainCode" or "offsetCode".
const char* CodeName(TrimKind trim);
void LogInitialCode(TrimKind trim, std::uint8_t code);
void LogOutputHeading(unsigned channel);

struct FineTrimLabels {
  const char* offset;
  const char* gain;
};
constexpr FineTrimLabels kPlainLabels = {"   Fine Offset=", "   Fine Gain="};
constexpr FineTrimLabels kTabbedLabels = {"   Fine\t  Offset=", "   Fine   Gain="};

// The four codes of an input range, and an empty line.
void LogCodes(const TrimCodes& codes, const FineTrimLabels& labels);

// These write nothing unless the search ended at an end of its trim.
struct OutOfRangeLabels {
  const char* trim;
  const char* code;
  const char* measured = "adValue";
  const char* target = "adTarget";
  bool closing_mark = true;
};
void LogIfOutOfRange(const OutOfRangeLabels& labels, const FoundCode& found, double target);
void LogIfOutputFailed(const char* search, TrimKind trim, const FoundCode& found);
