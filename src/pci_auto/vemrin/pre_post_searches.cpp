// The searches of dqCalVemrinPrePostAdjust.

#include "pci_auto/paced/trim_log.h"
#include "pci_auto/vemrin/pre_post_adjust.h"

using enum Sense;
using enum TrimKind;

namespace {

// Ties a role to its trace name, its entry in TrimChannels and its failure reasons. The table is
// indexed by Role, where fine precedes coarse, while TrimChannels puts coarse first: kPostFine is
// role 0 but map index 3.
struct InputTrim {
  const char* word;
  unsigned map_index;  // In TrimChannels.
  EndReasons ends;
};

// By role.
constexpr InputTrim kInputTrims[] = {
    {"PostFineOffset", 3, kBipolarOffsetEnds}, {"PostCoarseOffset", 2, kBipolarOffsetEnds},
    {"PreFineOffset", 1, kBipolarOffsetEnds},  {"PreCoarseOffset", 0, kBipolarOffsetEnds},
    {"FineGainCode", 7, kBipolarGainEnds},     {"CoarseGainCode", 6, kBipolarGainEnds},
    {"UniFineOffset", 5, kUnipolarOffsetEnds}, {"UniCoarseOffset", 4, kUnipolarOffsetEnds},
};

}  // namespace

// With only a sense given, the window is 0 and no reading can meet it. The bisection then runs to
// the end and the long readings choose the code.
std::int32_t dqCalVemrinPrePostAdjust::CalADPostCoarseOffset(int) {
  return TrimInput("dqCalVemrinPrePostAdjust::CalADPostCoarseOffset", kPostCoarse, {kRaises});
}

std::int32_t dqCalVemrinPrePostAdjust::CalADPostFineOffset(int) {
  return TrimInput("dqCalVemrinPrePostAdjust::CalADPostFineOffset", kPostFine, {kRaises});
}

std::int32_t dqCalVemrinPrePostAdjust::CalADPreCoarseOffset(int) {
  return TrimInput("dqCalVemrinPrePostAdjust::CalADPreCoarseOffset", kPreCoarse, {kLowers});
}

std::int32_t dqCalVemrinPrePostAdjust::CalADPreFineOffset(int) {
  return TrimInput("dqCalVemrinPrePostAdjust::CalADPreFineOffset", kPreFine,
                   {.sense = kRaises, .window = 0.1});
}

std::int32_t dqCalVemrinPrePostAdjust::CalADUniCoarseOffset(int) {
  return TrimInput("dqCalVemrinPrePostAdjust::CalADUniCoarseOffset", kUniCoarse, {kLowers});
}

std::int32_t dqCalVemrinPrePostAdjust::CalADUniFineOffset(int) {
  return TrimInput("dqCalVemrinPrePostAdjust::CalADUniFineOffset", kUniFine,
                   {.sense = kRaises, .window = 0.05});
}

std::int32_t dqCalVemrinPrePostAdjust::CalADCoarseGain(int) {
  return TrimInput("dqCalVemrinPrePostAdjust::CalADCoarseGain", kGainCoarse, {kRaises});
}

std::int32_t dqCalVemrinPrePostAdjust::CalADFineGain(int) {
  return TrimInput("dqCalVemrinPrePostAdjust::CalADFineGain", kGainFine, {kRaises});
}

// This and the other three output searches dereference DA8804(), so dacTrims must hold a
// dqPCIDAC8804. A board that trims its outputs with the A/D chip has to override them.
std::int32_t dqCalVemrinPrePostAdjust::CalDACoarseOffset() {
  return TrimOutput({"dqCalVemrinPrePostAdjust::CalDACoarseOffset", kCoarseOffset, kRaises},
                    *DA8804(), OutputChannel(dacChannel, kCoarseOffset));
}

std::int32_t dqCalVemrinPrePostAdjust::CalDAFineOffset() {
  return TrimOutput({"dqCalVemrinPrePostAdjust::CalDAFineOffset", kFineOffset, kRaises}, *DA8804(),
                    OutputChannel(dacChannel, kFineOffset));
}

std::int32_t dqCalVemrinPrePostAdjust::CalDACoarseGain() {
  return TrimOutput({"dqCalVemrinPrePostAdjust::CalDACoarseGain", kCoarseGain, kLowers}, *DA8804(),
                    OutputChannel(dacChannel, kCoarseGain));
}

std::int32_t dqCalVemrinPrePostAdjust::CalDAFineGain() {
  return TrimOutput({"dqCalVemrinPrePostAdjust::CalDAFineGain", kFineGain, kLowers}, *DA8804(),
                    OutputChannel(dacChannel, kFineGain));
}

double dqCalVemrinPrePostAdjust::DownShift(double volts) {
  return ShiftOffset(volts, "adTarget =", {kPostCoarse, kPostFine}, kRaises);
}

std::uint8_t dqCalVemrinPrePostAdjust::ChannelOf(Role role) const {
  return LowByte(TrimChannels[kInputTrims[role].map_index]);
}

// Each output takes four channels in a row, so the fine gain of output 1 is 4 * 1 + 3 = 7.
unsigned dqCalVemrinPrePostAdjust::OutputChannel(unsigned output, TrimKind trim) {
  constexpr TrimChannelSet kChannels = {
      .coarse_gain = 2, .coarse_offset = 0, .fine_gain = 3, .fine_offset = 1};
  return 4 * output + kChannels[trim];
}

dqCalVemrinPrePostAdjust::Knob dqCalVemrinPrePostAdjust::InputKnob(Role role) const {
  return {*AD8804(), ChannelOf(role), {kInputTrims[role].word}};
}

// Relies on the order of Role: those below kGainFine are bipolar offsets and aim at 0 V, and those
// from kUniFine on aim at the plain reference. For the two gains it also moves the post-gain
// trims. With a mid-scale of 32768 and a full scale of 10 V, a 10 V reference would need 65536,
// beyond a 16-bit reading; a shift of 44.2 counts lowers the target to 65491.8.
double dqCalVemrinPrePostAdjust::InputTarget(Role role) {
  if (role < kGainFine) return ADTarget(0);
  const double target = ADTarget(Reference(ADRange()));
  return role < kUniFine ? target - DownShift(gain_shift_volts_) : target;
}

std::int32_t dqCalVemrinPrePostAdjust::TrimInput(const char* scope, Role role,
                                                 const BisectionRule& rule) {
  const TabIt indent = EnterSearch(scope);
  // Has to precede the search, since for a gain it shifts the offset under which the gain is then
  // measured.
  const double target = InputTarget(role);
  LogValue("adTarget=", target);
  ADTrimCodes[role] = Search(InputKnob(role), rule, target);
  // The shift is only on the chip, and ADTrimCodes still holds the proper post-gain codes. The
  // reload must follow the assignment above, or it would put the old gain code back.
  if (role == kGainCoarse || role == kGainFine) LoadADCoefficients();  // Undoes the shift.
  return Reason(ADTrimCodes[role], kInputTrims[role].ends);
}

// Holds the output at one code and moves the trim until the input reads the target. Offsets use
// the zero code against mid-scale, gains a code near the top.
std::int32_t dqCalVemrinPrePostAdjust::TrimOutput(const OutputSearch& search, dqPCIDAC8804& chip,
                                                  unsigned channel) {
  // Where a single word is given, the step and error texts repeat it and the code is called
  // offsetCode.
  static constexpr ByTrim<Words> kWords = {
      .coarse_gain = {"CoarseGain", "CoarseGAin", "CoarseGain", "gainCode"},
      .coarse_offset = {"CoarseOffset"},
      .fine_gain = {"FineGain", "FineGain", "Fine Gain", "gainCode"},
      .fine_offset = {"FineOffset"}};
  const TabIt indent = EnterSearch(search.scope);
  std::uint16_t output = DACZeroCode();
  double target = ADMidScale();
  if (IsGain(search.trim)) {
    output = dacBits == 12 ? 0xFF8 : 0xFFE0;
    // Lies 8 or 32 counts below the end of the range, so a reading that is too high still shows.
    // For a unipolar input at 16 bits, 65504 becomes 2 * (65504 - 32768) = 65472.
    target = adcBits == 12 ? 4088 : 65504;
    // The upper half of a bipolar output fills the whole of a unipolar input.
    if (unipolar && dacRangeBits == kBipolarOutput) target = 2 * (target - ADMidScale());
  }
  WriteDAC(output);
  if (search.target_line == OutputSearch::TargetLine::kCodeFirst) {
    lout(kLogStep) << "daVal=" << output << "    adTarget=" << target << endl;
  } else if (search.target_line == OutputSearch::TargetLine::kTargetFirst) {
    lout(kLogStep) << "adTarget=" << target << "  daVal=" << output << endl;
  }

  const Words& words = search.words != nullptr ? *search.words : kWords[search.trim];
  const std::uint8_t code =
      Search({chip, LowByte(channel), words, search.settle}, {search.sense}, target);
  // Kept even when the search ended at an end of the trim; the returned reason is what tells the
  // caller.
  OutputCodes(dacChannel)[search.trim] = code;
  return Reason(code, search.trim == kFineGain ? kBipolarGainEnds : kBipolarOffsetEnds);
}

// Leaves the trims where the bisections put them and returns how far ground now reads below its
// normal target. The caller must reload the stored codes afterwards.
double dqCalVemrinPrePostAdjust::ShiftOffset(double volts, const char* target_label,
                                             std::initializer_list<Role> roles, Sense sense) {
  const TabIt indent = EnterSearch("dqCalVemrinPrePostAdjust::DownShift");
  RouteSource(offsetCalSource);
  const double target = ADTarget(static_cast<float>(volts));
  for (const Role role : roles) {
    if (role != *roles.begin()) lout(kLogEntry) << mark << endl;
    LogValue(target_label, target);
    Bisect(InputKnob(role), {sense}, target);
  }
  // Bisect leaves the last code it tried on the trim, which may differ from the one it returns.
  // Measuring ground again makes the shift true for what is really set: a target of 32723.8 that
  // comes out as 32725 gives 43, not 44.2.
  const double first = ReadADC(bisection_samples_);
  const double ground = (first + ReadADC(bisection_samples_)) * 0.5;
  // Takes effect with the next write to the A/D trim DAC, which is the first code of the gain
  // search.
  RouteSource(calCode);
  return ADTarget(0) - ground;
}

TrimBracket dqCalVemrinPrePostAdjust::Bisect(const Knob& knob, const BisectionRule& rule,
                                             double target) {
  return BisectTrim(rule, target, [&](std::uint8_t code) {
    // The reading must wait for the settling time, or it would still show the previous code.
    knob.chip.Write(knob.channel, code);
    delay->Delay(knob.settle);
    const double reading = ReadADC(bisection_samples_);
    lout(kLogStep) << knob.words.step << "=" << code << endl;
    return reading;
  });
}

std::uint8_t dqCalVemrinPrePostAdjust::Search(const Knob& knob, const BisectionRule& rule,
                                              double target) {
  lout(kLogStep) << "Initial " << knob.words.trim << " = " << kMidCode << endl;
  TrimBracket found = Bisect(knob, rule, target);
  // When the window was met, the trim already holds the found code. Otherwise NearerBound leaves
  // the lower bound set, so the chosen code has to be written once more.
  if (!found.met_window) {
    found.code = NearerBound(found, target, [&](int bound, bool upper) {
      knob.chip.Write(knob.channel, LowByte(bound));
      delay->Delay(50 * kMs);
      const double reading = ReadADC(kLongReading);
      LogValue(upper ? "maxCode=" : "minCode=", bound);
      return reading;
    });
    knob.chip.Write(knob.channel, found.code);
  }
  lout(kLogStep) << "Final " << knob.words.trim << " =" << found.code << endl;
  // The measurement logged is the last short reading of the bisection, since the long readings are
  // not kept in `found`.
  LogIfOutOfRange({.trim = knob.words.error, .code = knob.words.code, .closing_mark = false}, found,
                  target);
  return found.code;
}
