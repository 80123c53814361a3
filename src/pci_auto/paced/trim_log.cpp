/*
 * Formats the trace lines that the trim searches share, with steps and codes going to kLogStep and
 * failures to kLogFailure. The two failure writers take a finished FoundCode and return at once
 * unless its code is 0 or 255, so a search can call them unconditionally. Nothing here changes a
 * result.
 */
#include "pci_auto/paced/trim_log.h"

void LogOffsetStep(std::uint8_t code) { lout(kLogStep) << "offsetCode=" << code << endl << endl; }

void LogGainStep(const char* label, double measured, const char* code_label, std::uint8_t code) {
  lout(kLogStep) << label << measured << code_label << code << endl << endl;
}

const char* CodeName(TrimKind trim) { return IsGain(trim) ? "gainCode" : "offsetCode"; }

void LogInitialCode(TrimKind trim, std::uint8_t code) {
  LogValue(IsGain(trim) ? "Initial gainCode = " : "Initial offsetCode = ", code);
}

void LogCodes(const TrimCodes& codes, const FineTrimLabels& labels) {
  LogValue("   Coarse Offset=", codes.coarse_offset);
  LogValue(labels.offset, codes.fine_offset);
  LogValue("   Coarse Gain=", codes.coarse_gain);
  LogValue(labels.gain, codes.fine_gain);
  LogLine();
}

// Judges by the final code alone: a search that ended at 254 logs nothing, however far its
// measurement is from the target.
void LogIfOutOfRange(const OutOfRangeLabels& labels, const FoundCode& found, double target) {
  if (!found.at_end()) return;
  lout(kLogFailure) << mark << endl << "ERROR: " << labels.trim << " OUT OF RANGE" << endl;
  lout(kLogFailure) << "       " << labels.code << " = " << found.code << endl;
  lout(kLogFailure) << "       " << labels.measured << " = " << found.last << endl;
  lout(kLogFailure) << "       " << labels.target << " = " << target;
  if (labels.closing_mark) lout(kLogFailure) << mark;
  lout(kLogFailure) << endl;
}

void LogIfOutputFailed(const char* search, TrimKind trim, const FoundCode& found) {
  if (!found.at_end()) return;
  lout(kLogFailure) << mark << endl << search << " FAILED!!!" << endl;
  lout(kLogFailure) << "   " << CodeName(trim) << ": " << found.code << endl;
  // For a gain trim the last measurement is printed as a slope, for an offset trim as a reading.
  lout(kLogFailure) << (IsGain(trim) ? "   gainSlope: " : "   adValue: ") << found.last << endl;
  lout(kLogFailure) << mark << endl;
}

void LogOutputHeading(unsigned channel) {
  lout(kLogStep) << mark << endl << "Calibrating DAC: " << channel << endl << endl;
}
