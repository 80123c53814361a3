#include "device_interface/board.h"
#include "manual/fendril/fendril_methods.h"
#include "manual/fendril/ground_pins.h"
#include "manual/trim_steps.h"
#include "platform/system/text.h"

using sys::Format;

dqFendrilKwCalMethod::dqFendrilKwCalMethod(const dqComponentNode* node) : dqCalMethod(node) {}

dqFendrilKwCalMethod::~dqFendrilKwCalMethod() = default;

int dqFendrilKwCalMethod::ADRange(unsigned& range, int /*dev*/) {
  return PageManager->SetADRange(range);
}

void dqFendrilKwCalMethod::Calibrate(int which) {
  which == kAnalogOutput ? TrimOutput() : TrimInput();
}

void dqFendrilKwCalMethod::TrimOutput() {
  constexpr struct {
    unsigned offset_pot, gain_pot;
    int plus_pin, minus_pin;
  } kOutputs[] = {{6, 26, 36, 35}, {7, 27, 38, 37}};

  unsigned channel = 0;
  unsigned code = 0;
  if (!SelectDACChannel(channel, code)) return;
  const auto range = LookUpOutputRange(code);
  if (!range) return;

  const auto& output = kOutputs[channel == 0 ? 0 : 1];
  const double lsb = (FullScaleVolts - MinVolts) / (MaxCode + 1);
  const Lines lines =
      VoltmeterLines(RangeLine(*range), Leads::kLowerCase, output.plus_pin, output.minus_pin);
  const std::vector<TrimStep> steps = {
      {"D/A Offset", Pot::Number(output.offset_pot), lines,
       OutputPage(code, channel, range->zero_code(), 0.0)},
      {"D/A Gain", Pot::Number(output.gain_pot), lines,
       OutputPage(code, channel, MaxCode, FullScaleVolts - lsb)},
  };
  RunTrimSteps(Pages(), steps);
}

void dqFendrilKwCalMethod::TrimInput() {
  constexpr unsigned kSamples = 100;
  const auto range = AskInputRange();
  if (!range) return;

  const auto inputs = ConfiguredInputs(*Node);
  if (!inputs) return;
  const int single_ended_inputs = Node->Board()->AISEChanCount();
  const char* const ground = *inputs == single_ended_inputs ? "18" : "18 and 3";
  const char* const adjust = "3. Adjust the flashing trim pot for 0 counts.";
  const auto apply = [&](double volts) -> Lines {
    return {RangeLine(*range), Format("1. Apply %+.6lf volts to pin 2.", volts),
            Format("2. Connect Gnd to pin %s.", ground), adjust};
  };
  const Lines zero = {RangeLine(*range), "1. Apply 0.00 volts to A/D channel 0.",
                      Format("2. Connect Gnd to pin %s).", ground), adjust};
  const Lines mid_scale = range->bipolar ? zero : apply(HalfScaleVolts());
  const auto page = [&](int target) { return InputPage(range->code, target, kSamples); };
  const std::vector<TrimStep> steps = {
      {"A/D Offset", Pot::Number(range->bipolar ? 1 : 0), mid_scale, page(range->mid_code())},
      {"PGA Input", Pot::Number(4), mid_scale, page(range->mid_code())},
      {"A/D Gain", Pot::Number(3), apply(TopVolts - FiveSteps()), page(MaxCode - 5)},
  };
  RunTrimSteps(Pages(), steps);
}

dqFendrilKnCalMethod::dqFendrilKnCalMethod(const dqComponentNode* node)
    : dqFendrilKwCalMethod(node) {}

dqFendrilKnCalMethod::~dqFendrilKnCalMethod() = default;

void dqFendrilKnCalMethod::Calibrate(int which) { dqFendrilKwCalMethod::Calibrate(which); }

int dqFendrilKnCalMethod::SelectDACChannel(unsigned& chan, unsigned& range) {
  return PageManager->SetDACChanRange(chan, range);
}
