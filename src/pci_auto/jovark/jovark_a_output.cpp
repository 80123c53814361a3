// The JovarkA's searches of its output trims.

#include <string>

#include "pci_auto/jovark/jovark_a.h"
#include "pci_auto/paced/trim_log.h"

using enum TrimKind;

namespace {

// Over the bipolar span of 32728 codes, this much slope is about half a count of the measured
// spread.
constexpr double kOneCount = 1.0 / 65536;  // Of slope.
constexpr double kCoarseOffsetWindow = 4;
constexpr double kFineOffsetWindow = 0.5;

}  // namespace

// Describes one search for StepOutput to run. `start` is a function because an estimate takes
// measurements, which are valid only once TrimOutput has set up the converter and the trims.
struct dqCalJovarkA::OutputSearch {
  const char* name;
  TrimKind trim;
  TrimSet centred;
  double tolerance;
  EndReasons ends;
  std::function<std::uint8_t()> start = [] { return kMidCode; };
  bool logs_start = true;
  const char* final_label = nullptr;
};

std::int32_t dqCalJovarkA::CalDACCourseGain() {
  const auto slope = [this](std::uint8_t code) { return MeasureSlope(kCoarseGain, code); };
  // The start function refers to the local `slope`, which is sound because StepOutput finishes the
  // search before it returns.
  return StepOutput({.name = "CalDACCourseGain",
                     .trim = kCoarseGain,
                     .centred = kAllTrims,
                     .tolerance = 5 * kOneCount,
                     .ends = kBipolarGainEnds,
                     .start = [&] { return EstimateGainCode(slope, 1); },
                     .final_label = "Final gainCode = "});
}

// Starts from mid-scale, with the coarse codes taken from the record, so both coarse searches must
// have run for this output and range.
std::int32_t dqCalJovarkA::CalDACFineGain() {
  return StepOutput({.name = "CalDACFineGain",
                     .trim = kFineGain,
                     .centred = {.fine_gain = true, .fine_offset = true},
                     .tolerance = kOneCount,
                     .ends = kBipolarGainEnds});
}

std::int32_t dqCalJovarkA::CalBipolarDACCourseOffset() {
  return StepOutput({.name = "CalBipolarDACCourseOffset",
                     .trim = kCoarseOffset,
                     .centred = kAllButCoarseGain,
                     .tolerance = kCoarseOffsetWindow,
                     .ends = Swapped(kUnipolarOffsetEnds),
                     .start = [this] { return LowByte(Whole(EstimateOffsetCode(0x60, 0xA0))); },
                     .final_label = "Final offsetCode = "});
}

std::int32_t dqCalJovarkA::CalUnipolarDACCourseOffset() {
  return StepOutput(
      {.name = "CalUnipolarDACCourseOffset",
       .trim = kCoarseOffset,
       .centred = kAllButCoarseGain,
       .tolerance = kCoarseOffsetWindow,
       .ends = Swapped(kUnipolarOffsetEnds),
       .start = [this] { return LimitStart(LowByte(Whole(EstimateOffsetCode(0, 0x20)))); },
       .logs_start = false});
}

// Centres only its own trim, so the other three stand at their recorded codes. It has to run last,
// as any later gain change would move the zero.
std::int32_t dqCalJovarkA::CalBipolarDACFineOffset() {
  return StepOutput({.name = "CalBipolarDACFineOffset",
                     .trim = kFineOffset,
                     .centred = {.fine_offset = true},
                     .tolerance = kFineOffsetWindow,
                     .ends = Swapped(kBipolarOffsetEnds)});
}

std::int32_t dqCalJovarkA::CalUnipolarDACFineOffset() {
  return StepOutput({.name = "CalUnipolarDACFineOffset",
                     .trim = kFineOffset,
                     .centred = {.fine_offset = true},
                     .tolerance = kFineOffsetWindow,
                     .ends = Swapped(kUnipolarOffsetEnds),
                     .final_label = "Final offsetCode = "});
}

// Divides output codes by input counts, so a larger output swing gives a smaller slope. The
// bipolar points lie 32728 codes apart: a spread of 32728 counts gives 1, and 32700 gives about
// 1.00086.
double dqCalJovarkA::MeasureSlope(TrimKind trim, std::uint8_t code) {
  const OutputPoints points = IsUnipolarOutput(dacRangeBits) ? kUnipolarPoints : kBipolarPoints;
  WriteOutputTrim(trim, code);
  return points.span() / MeasureSpread(points);
}

std::int32_t dqCalJovarkA::StepOutput(const OutputSearch& search) {
  const TabIt scope = EnterSearch(("dqCalJovarkA::" + std::string(search.name)).c_str());
  const auto slope = [&](std::uint8_t code) {
    const double measured = MeasureSlope(search.trim, code);
    LogGainStep("gainSlope=", measured, "   gainCode=", code);
    return measured;
  };
  // TrimOutput calls this after writing the trims, and records the code it returns for the next
  // search.
  const FoundCode found = TrimOutput(search.trim, search.centred, [&] {
    const std::uint8_t start = search.start();
    if (search.logs_start) LogInitialCode(search.trim, start);
    const FoundCode end =
        IsGain(search.trim)
            ? StepTrim({search.tolerance, Sense::kRaises}, start, 1, slope)
            : StepTrim({search.tolerance}, start, kMidScale, OffsetMeasure(search.trim));
    if (search.final_label != nullptr) LogValue(search.final_label, end.code);
    return end;
  });
  LogIfOutputFailed(search.name, search.trim, found);
  return Reason(found.code, search.ends);
}
