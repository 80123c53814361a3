// The JovarkKe's searches of its input trims. A higher code lowers the reading on all of them.

#include <optional>

#include "pci_auto/jovark/jovark_ke.h"
#include "pci_auto/paced/trim_log.h"

using enum TrimKind;

namespace {

constexpr double kVoltsPerCount = 10.0 / 65536;  // At gain code 0.

// Tolerances in counts, which narrow from pass to pass.
double BipolarFineTolerance(int pass) { return 2.0 / (1 << pass); }
double UnipolarCoarseTolerance(int pass) { return pass == 0 ? 15 : 4; }
// Passes 0 to 3 allow 2, 1, 0.67 and 0.5 counts.
double UnipolarFineTolerance(int pass) { return 2.0 / (pass + 1); }

}  // namespace

// The settings of one search, which TrimToLevel or TrimToSpread then carries out. Fields left out
// keep the defaults below. `final_label` reads `trim`, which therefore has to be declared before
// it.
struct dqCalJovarkKe::InputSearch {
  const char* scope;
  TrimKind trim;
  double tolerance;
  EndReasons ends;
  TrimSet centred = {};  // The other trims start at the codes found so far.
  std::uint32_t settle = 10 * kMs;
  // Empty skips the spare reading, while 0 still takes it, only without a wait.
  std::optional<std::uint32_t> wait_before_spare_reading = {};
  FineTrimLabels labels = kTabbedLabels;
  const char* target_label = "adTarget = ";
  const char* start_label = "Finding starting offsetCode...";
  const char* final_label = IsGain(trim) ? "Final gainCode = " : "Final offsetCode = ";
};

// Ground reads as mid-scale on a bipolar range, where the gain hardly matters, so the offset can
// be found before any gain.
std::int32_t dqCalJovarkKe::CalBipADCoarseOffset(int /*pass*/) {
  WriteRegisters({{daq::kADControl, ADControlWord(false, GainCode())}}, kSourceWait);
  return TrimToLevel({.scope = "dqCalJovarkKe::CalBipADCoarseOffset",
                      .trim = kCoarseOffset,
                      .tolerance = 8,
                      .ends = kBipolarOffsetEnds,
                      .centred = kAllTrims,
                      .target_label = "adTarget=",
                      .start_label = "Finding start code...",
                      .final_label = "Final offsetCode ="},
                     kGroundSource);
}

// Pass 0 centres the fine gain, which has yet to be searched; later passes keep the code that
// CalBipADFineGain found in the pass before.
std::int32_t dqCalJovarkKe::CalBipADFineOffset(int pass) {
  return TrimToLevel({.scope = "dqCalJovarkKe::CalBipADFineOffset",
                      .trim = kFineOffset,
                      .tolerance = BipolarFineTolerance(pass),
                      .ends = kBipolarOffsetEnds,
                      .centred = {.fine_gain = pass == 0},
                      .labels = kPlainLabels,
                      .start_label = "Finding start code..."},
                     kGroundSource);
}

// The coarse offset is the one trim not centred: it keeps the code that CalBipADCoarseOffset has
// just stored through EndSearch.
std::int32_t dqCalJovarkKe::CalBipADCoarseGain(int /*pass*/) {
  return TrimToLevel({.scope = "dqCalJovarkKe::CalBipADCoarseGain",
                      .trim = kCoarseGain,
                      .tolerance = 4,
                      .ends = kBipolarGainEnds,
                      .centred = {.coarse_gain = true, .fine_gain = true, .fine_offset = true},
                      .wait_before_spare_reading = 0,
                      .start_label = "Finding starting gainCode..."},
                     calCode);
}

std::int32_t dqCalJovarkKe::CalBipADFineGain(int pass) {
  return TrimToLevel({.scope = "dqCalJovarkKe::CalBipADFineGain",
                      .trim = kFineGain,
                      .tolerance = BipolarFineTolerance(pass),
                      .ends = kBipolarGainEnds,
                      .wait_before_spare_reading = 0},
                     calCode);
}

// Keeps the coarse gain found earlier in the same pass. A unipolar range cannot show a reading
// below zero, so the source is a low reference, not ground, and a small offset of either sign
// stays visible.
std::int32_t dqCalJovarkKe::CalUniADCoarseOffset(int pass) {
  return TrimToLevel({.scope = "dqCalJovarkKe::CalUniADCoarseOffset",
                      .trim = kCoarseOffset,
                      .tolerance = UnipolarCoarseTolerance(pass),
                      .ends = Swapped(kUnipolarOffsetEnds),
                      .centred = kAllButCoarseGain,
                      .settle = 50 * kMs},
                     lowCalSource);
}

std::int32_t dqCalJovarkKe::CalUniADFineOffset(int pass) {
  return TrimToLevel({.scope = "dqCalJovarkKe::CalUniADFineOffset",
                      .trim = kFineOffset,
                      .tolerance = UnipolarFineTolerance(pass),
                      .ends = kUnipolarOffsetEnds,
                      .settle = 50 * kMs,
                      .wait_before_spare_reading = 10 * kMs},
                     lowCalSource);
}

std::int32_t dqCalJovarkKe::CalUniADCoarseGain(int pass) {
  TrimSet centred = kAllTrims;
  // Pass 0 has no coarse offset to build on; pass 1 keeps the one found in pass 0.
  centred.coarse_offset = pass == 0;
  return TrimToSpread({.scope = "dqCalJovarkKe::CalUniADCoarseGain",
                       .trim = kCoarseGain,
                       .tolerance = UnipolarCoarseTolerance(pass),
                       .ends = kUnipolarGainEnds,
                       .centred = centred,
                       .settle = 50 * kMs,
                       .wait_before_spare_reading = kMs},
                      /*low_settle=*/20 * kMs);
}

std::int32_t dqCalJovarkKe::CalUniADFineGain(int pass) {
  return TrimToSpread({.scope = "dqCalJovarkKe::CalUniADFineGain",
                       .trim = kFineGain,
                       .tolerance = UnipolarFineTolerance(pass),
                       .ends = kUnipolarGainEnds,
                       .centred = {.fine_offset = pass == 0},
                       .settle = 100 * kMs,
                       .wait_before_spare_reading = kMs},
                      /*low_settle=*/50 * kMs);
}

// 5 V at gain 1 and 0.625 V at gain 8 both give 32768 counts, half of the converter's 65536.
double dqCalJovarkKe::Counts(float volts) const { return volts / kVoltsPerCount * Gain(); }

// Compares the reading of one source with the count its reference voltage should give. Bisection
// finds the neighbourhood, then steps bring the reading within the tolerance.
std::int32_t dqCalJovarkKe::TrimToLevel(const InputSearch& search, std::uint32_t source) {
  const TabIt scope = EnterSearch(search.scope);
  const float volts = Reference(source);
  // A bipolar range reads 0 V at mid-scale, so its target is shifted by kMidScale; a unipolar one
  // counts from 0.
  const double target = NearestCount(Counts(volts) + (unipolar ? 0 : kMidScale));
  LogValue("vRef = ", volts);
  if (search.trim == kFineGain) LogValue("LovRef = ", ReadReferenceVoltage(lowCalSource));
  LogValue(search.target_label, target);
  PrepareSearch(search, source);

  const char* const name = CodeName(search.trim);
  const auto measure = [&](std::uint8_t code) {
    const double reading = ReadWithInputTrim(search, code);
    lout(kLogStep) << name << "=" << code << endl;
    return reading;
  };
  LogLine(search.start_label);
  FoundCode found = BisectTrim({.sense = Sense::kLowers, .tie_moves_upper = true}, target, measure);
  LogLine();
  LogInitialCode(search.trim, found.code);
  // A bisection that ends on an end code leaves no room to step, so that code goes straight to
  // EndSearch, which derives the reason from it.
  if (!found.at_end()) found = StepTrim({search.tolerance}, found.code, target, measure);

  LogValue(search.final_label, found.code);
  LogIfOutOfRange({name, name}, found, target);
  return EndSearch(search, found.code);
}

// Trims on the difference of two readings, so an offset common to both drops out and need not be
// right yet. With 9 V and 1 V at gain 1 the target is 8 / 10 * 65536 = 52428.8 counts. There is no
// bisection: the steps start from the middle code.
std::int32_t dqCalJovarkKe::TrimToSpread(const InputSearch& search, std::uint32_t low_settle) {
  const TabIt scope = EnterSearch(search.scope);
  const float high_volts = Reference(calCode);
  const float low_volts = Reference(lowCalSource);
  const double target = Counts(high_volts) - Counts(low_volts);
  LogValue("vRefHi = ", high_volts);
  LogValue("vRefLo = ", low_volts);
  LogValue("targetSpread = ", target);
  PrepareSearch(search, calCode);

  LogInitialCode(search.trim, kMidCode);
  const FoundCode found = StepTrim({search.tolerance}, kMidCode, target, [&](std::uint8_t code) {
    // No wait is needed here, as ReadWithInputTrim waits `settle` after writing the code. The low
    // source follows without a trim write, so it gets a wait of its own.
    SelectSource(calCode, 0);
    const double high = ReadWithInputTrim(search, code);
    SelectSource(lowCalSource, low_settle);
    const double spread = high - ReadADC(sampleCount);
    LogGainStep("spread=", spread, ";   gainCode=", code);
    return spread;
  });

  LogValue(search.final_label, found.code);
  LogIfOutOfRange({"gainCode", "gainCode", "spread", "targetSpread"}, found, target);
  return EndSearch(search, found.code);
}

void dqCalJovarkKe::PrepareSearch(const InputSearch& search, std::uint32_t source) {
  LogValue("gain = ", Gain());
  LogLine();
  // A gain search needs no switch here: EndSearch puts calCode back after the searches that left
  // it, and TrimToSpread selects its two sources itself.
  if (!IsGain(search.trim)) SelectSource(source);
  HoldSource(*adcTrims, source, kTrimDataPattern);
  // The entry holds what earlier searches found; `centred` replaces the codes that must not carry
  // over.
  const TrimCodes codes = Centred(ADCEntry(Entry()), search.centred);
  PresetInput(*adcTrims, kInputChannels, codes, search.trim);
  LogLine("Setting...");
  if (search.trim == kFineOffset && !unipolar) {
    lout(kLogStep) << "   Range Index =" << dec << 2 * Entry() << hex << endl;
  }
  LogCodes(codes, search.labels);
  if (search.wait_before_spare_reading) {
    delay->Delay(*search.wait_before_spare_reading);
    ReadADC(sampleCount);
    LogLine();
  }
}

double dqCalJovarkKe::ReadWithInputTrim(const InputSearch& search, std::uint8_t code) {
  adcTrims->Write(kInputChannels[search.trim], code);
  delay->Delay(search.settle);
  return ReadADC(sampleCount);
}

std::int32_t dqCalJovarkKe::EndSearch(const InputSearch& search, std::uint8_t code) {
  // Only the bipolar gain searches never left the range's own source.
  if (unipolar || !IsGain(search.trim)) {
    SelectSource(calCode);
    HoldSource(*adcTrims, calCode, kTrimDataPattern);
  }
  // Stored even when the code stands at an end, because the next search's PrepareSearch starts
  // from this entry and the bipolar searches go on after a coarse trim has run out.
  SetADCEntry(Entry(), search.trim, code);
  return Reason(code, search.ends);
}
