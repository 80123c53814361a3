#include <map>

#include "device_interface/board.h"
#include "manual/fendril/fendril_methods.h"
#include "manual/fendril/ground_pins.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"
#include "platform/ui/message_box.h"

using sys::Format;

namespace {

bool IsExternalReference(int output_range) { return output_range == -3 || output_range == -4; }

}  // namespace

dqFendrilECalMethod::dqFendrilECalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilECalMethod::~dqFendrilECalMethod() = default;

void dqFendrilECalMethod::Calibrate(int which) {
  DrawDefaultInstructions();
  if (which == kAnalogOutput) return TrimOutput();
  TrimInput(
      "Note: The gain adjustment on this board has\n"
      "an interaction with the offset value. Therefore,\n"
      "the PGA and GAIN adjustments may need to be\n"
      "repeated several times for calibration to converge.\n",
      "3. Adjust the flashing trim pot for 0 counts.", GainPoints::kUpper);
}

void dqFendrilECalMethod::DrawDefaultInstructions() { ShowPotAdvice("5"); }

unsigned dqFendrilECalMethod::GainPointCounts(unsigned range) {
  const std::map<unsigned, unsigned> counts = {
      {dq::kBip10Volts, 20},    {dq::kBip5Volts, 40},     {dq::kBip2_5Volts, 80},
      {dq::kBip1_25Volts, 160}, {dq::kUni10Volts, 40},    {dq::kUni5Volts, 80},
      {dq::kUni2_5Volts, 160},  {dq::kUni1_25Volts, 320},
  };
  return counts.contains(range) ? counts.at(range) : 0;
}

void dqFendrilECalMethod::TrimOutput() {
  constexpr struct {
    unsigned coarse_pot, fine_pot, gain_pot;
    int pin;
  } kOutputs[] = {{8, 5, 6, 9}, {7, 3, 4, 27}};
  constexpr int kGroundPin = 19;

  unsigned channel = 0;
  unsigned code = 0;
  if (!SelectDACChannel(channel, code)) return;
  if (IsExternalReference(code)) {
    ui::ShowMessage("D/A must be set for internal reference voltage for calibration");
    return;
  }
  const auto range = LookUpOutputRange(code);
  if (!range) return;

  // On its two unipolar ranges the board makes the coarse offset pot its gain pot.
  const bool two_pots = code == dq::kUni10Volts || code == dq::kUni5Volts;
  if (two_pots || code == dq::kBip5Volts || code == dq::kBip10Volts) TopVolts = FullScaleVolts;
  const double lsb = (TopVolts - MinVolts) / (MaxCode + 1);

  const auto& output = kOutputs[channel == 0 ? 0 : 1];
  const auto lines = [&](const std::string& tolerance) {
    return VoltmeterLines(
        RangeLine(*range), Leads::kLowerCase, output.pin, kGroundPin,
        "3. Adjust the flashing trim pot to the specified voltage \n" + tolerance);
  };
  const Lines coarse =
      lines(Format("   below with tolerance +/-%.3f (~ 1 LSB)", RoundUpLeadingDigit(lsb)));
  const Lines fine = lines(Format("    below with tolerance +/-%.4f (~ 1/2 LSB)", lsb / 2));
  const PageAdder zero = OutputPage(code, channel, range->zero_code(), 0.0);
  const PageAdder top = OutputPage(code, channel, MaxCode, TopVolts - lsb);
  if (two_pots) {
    RunTrimSteps(Pages(), {{"D/A Offset", Pot::Index(output.fine_pot), fine, zero},
                           {"D/A Gain", Pot::Index(output.coarse_pot), fine, top}});
  } else {
    RunTrimSteps(Pages(), {{"D/A Course Offset", Pot::Index(output.coarse_pot), coarse, zero},
                           {"D/A Fine Offset", Pot::Index(output.fine_pot), fine, zero},
                           {"D/A Gain", Pot::Index(output.gain_pot), fine, top}});
  }
}

void dqFendrilECalMethod::TrimInput(const char* note, const char* adjust_line, GainPoints points) {
  constexpr unsigned kSamples = 30;
  const auto range = AskInputRange(note);
  if (!range) return;
  const auto inputs = ConfiguredInputs(*Node);
  if (!inputs) return;

  const char* const pin = Node->ADPlusPin();
  const auto lines = [&](const std::string& apply) -> Lines {
    return {RangeLine(*range), apply, Format("2. Connect Gnd to pin %s.", GroundPins(*inputs)),
            adjust_line};
  };
  const auto apply = [&](double volts) {
    return lines(Format("1. Apply %+.4lf volts to pin %s.", volts, pin));
  };
  const auto page = [&](int target) { return InputPage(range->code, target, kSamples); };
  const Lines mid_scale =
      lines(range->bipolar ? Format("1. Apply 0.00 volts to pin %s.", pin)
                           : Format("1. Apply %+.6lf volts to pin %s.", HalfScaleVolts(), pin));
  const unsigned counts = GainPointCounts(range->code);
  const double volts = counts * (FullScaleVolts - MinVolts) / (MaxCode + 1);
  const bool both = points == GainPoints::kBoth;

  std::vector<TrimStep> steps = {
      {"PGA Output", Pot::Index(1), mid_scale, page(range->mid_code() - 1)},
      {"PGA Input", Pot::Index(0), mid_scale, page(range->mid_code() - 1)},
  };
  if (both) steps.push_back({"Gain 1", Pot::Index(2), apply(MinVolts + volts), page(counts)});
  steps.push_back({both ? "Gain 2" : "A/D Gain", Pot::Index(2), apply(FullScaleVolts - volts),
                   page(MaxCode - counts + 2)});
  RunTrimSteps(Pages(), steps);
}

dqFendrilEqCalMethod::dqFendrilEqCalMethod(const dqComponentNode* node)
    : dqFendrilECalMethod(node) {}

dqFendrilEqCalMethod::~dqFendrilEqCalMethod() = default;

void dqFendrilEqCalMethod::Calibrate(int which) {
  DrawDefaultInstructions();
  if (which == kAnalogOutput) return dqFendrilECalMethod::Calibrate(which);
  TrimInput(
      "Note: The gain adjustment on this board has\n"
      "an interaction with the offset value. Therefore,\n"
      "the GAIN 1 and GAIN 2 adjustments may need to be\n"
      "repeated several times until BOTH readings are as\n"
      "close to zero as possible. After the gain adjustments,\n"
      "repeat the PGA adjustments.",
      "3. Adjust the flashing trim pot to within +/-2 counts.", GainPoints::kBoth);
}
