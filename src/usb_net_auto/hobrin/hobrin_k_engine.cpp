/*
 * Calibrates a 12-bit input stage in single-ended and differential mode, with the user moving the
 * wires between ground and the CAL output. RunStep takes a step from the list, switches the
 * source, asks for the wiring, sets the target and the input mode, and measures. Readings collect
 * in single_ended_ and differential_, and a gain step that passes copies its mode's readings into
 * the coefficient tables. The offset readings of a mode must therefore exist before its gain step.
 */
#include "usb_net_auto/hobrin/hobrin_k_engine.h"

#include <map>

#include "framework/result_texts.h"
#include "framework/system_version.h"
#include "usb_net_auto/channel_cal/channel_dialogs.h"
#include "usb_net_auto/channel_cal/twelve_bit_inputs.h"
#include "usb_net_auto/common/counts.h"
#include "usb_net_auto/common/step_results.h"

namespace {

using enum CalStep::Kind;
using enum CalStep::Mode;
using twelve_bit::kInputs;
using twelve_bit::kMidScale;

constexpr float kReferences[] = {twelve_bit::kCalVolts, 0};
constexpr int kCalOutputOn = 1;

double FullScaleVolts(int range) {
  static const std::map<int, double> full_scale = {
      {dq::kBip20Volts, 20},   {dq::kBip5Volts, 5},       {dq::kBip4Volts, 4}, {dq::kBip2Volts, 2},
      {dq::kBip2_5Volts, 2.5}, {dq::kBip1_25Volts, 1.25}, {dq::kBip1Volts, 1}};
  // A range that is not in the map counts as ±10 V.
  return full_scale.contains(range) ? full_scale.at(range) : 10;
}

}  // namespace

dqHobrinKCal::dqHobrinKCal(dqHobrinBoard* board, DQDelay* delay)
    : dqHobrinQCal(board, delay,
                   {.offset_count = twelve_bit::kOffsetCount,
                    .gain_count = twelve_bit::kGainCount,
                    .samples = 10000,
                    .rate = 40000,
                    .channels = kInputs,
                    .nominal_references = kReferences,
                    .cal_time_address = kCalTimeAddress,
                    .closing_source = kGroundSource}) {
  // The gain table starts right behind the last offset, so a change of the offset count or of the
  // stride moves it as well.
  offsets_ = {.address = kCoefficientAddress, .stride = 2};
  gains_ = {.address = offsets_.AddressOf(twelve_bit::kOffsetCount), .stride = 2};
  // Comes before WarmUp, whose scans may fail without harm and should not print errors.
  dqErrHandling(0, 0);
  if (!IsWinNT5()) WarmUp();
}

// Repeats the constructor's call with the same arguments, so the earlier error handling is not
// restored.
dqHobrinKCal::~dqHobrinKCal() { dqErrHandling(0, 0); }

void dqHobrinKCal::WarmUp() {
  constexpr int kGrowth = 512;
  constexpr int kMostShortScans = 25;
  constexpr int kMostFullScans = 20;
  SampleBuffer buffer;
  if (!buffer.Clear(model_.samples)) return;
  const auto scan = [&](int count) {
    long rate = model_.rate;
    return board_.AInScan(0, 0, count, &rate, dq::kBip10Volts, buffer.data(), dq::kScanForeground)
               .ErrNo() == dq::kNoError;
  };

  // The length grows only after a scan that succeeds, and a failure uses up a try at the same
  // length. With 10000 samples the lengths run from 512 to 9728 in 19 scans, which leaves 6 of the
  // 25 tries for failures.
  for (int i = 0, count = kGrowth; i < kMostShortScans && count < model_.samples; ++i) {
    if (scan(count)) count += kGrowth;
    board_.StopSubSystemBackground(dq::kAnalogInputSubsystem);
  }
  // One full scan that succeeds is enough. If all 20 fail, the constructor goes on without
  // reporting it.
  for (int i = 0; i < kMostFullScans; ++i) {
    if (scan(model_.samples)) return;
  }
}

void dqHobrinKCal::BuildStepList() { steps_ = twelve_bit::Steps(dq::kBip4Volts); }

int dqHobrinKCal::ChannelOfCoefficient(int index) const {
  return twelve_bit::ChannelOfCoefficient(index);
}

// Index 0 is the CAL voltage and every other index is ground, whatever the device has stored.
float dqHobrinKCal::NominalVRef(unsigned index) const { return index == 0 ? kReferences[0] : 0; }

int dqHobrinKCal::CalSource(int /*range*/) const { return kCalOutputOn; }

void dqHobrinKCal::SetOffsetTarget(int /*range*/) {
  single_ended_targets_.offset = differential_targets_.offset = kMidScale;
}

void dqHobrinKCal::SetGainTarget(int range) {
  const double full_scale = FullScaleVolts(range);
  single_ended_targets_.gain = differential_targets_.gain =
      (twelve_bit::kCalVolts + full_scale) * kMidScale / full_scale;
}

int dqHobrinKCal::CalibrateStep(int index) { return Blamed(RunStep(index)); }

int dqHobrinKCal::RunStep(int index) {
  // Guards the index into steps_ below.
  if (!HasStep(index)) return kNoUsableReading;
  const CalStep& step = steps_[index];
  const int range = step.range;

  if (!step.gain()) {
    // The source is switched before the prompt, and nothing is measured until the user has
    // confirmed the wiring and the input mode is set. A declined prompt or a refused mode ends the
    // step with no new reading.
    SelectSource(kGroundSource);
    if (PromptConnections() != ui::kOk) return kPromptDeclined;
    SetOffsetTarget(range);
    if (const int error = SetInputMode(step)) return error;
    return step.differential() ? CalibrateDiffOffset(range) : CalibrateOffset(range);
  }

  SelectSource(CalSource(range));
  const int answer = step.differential() ? PromptOddToGround() : PromptAllToCal();
  if (answer != ui::kOk) return kPromptDeclined;
  SetGainTarget(range);
  if (const int error = SetInputMode(step)) return error;
  const int result = step.differential() ? CalibrateDiffGain(range) : CalibrateGain(range);
  // A failed measurement returns before the conversion, so the tables keep the values they had.
  if (result != kCalOk) return result;
  if (step.differential()) {
    ConvertDifferential();
  } else {
    ConvertSingleEnded();
  }
  return kCalOk;
}

// Puts its readings into differential_ and checks them against the differential targets, apart
// from the single-ended set.
int dqHobrinKCal::CalibrateDiffOffset(int range) {
  return MeasureAndCheck({kOffset, kDifferential, range}, differential_targets_, differential_);
}

int dqHobrinKCal::CalibrateDiffGain(int range) {
  return MeasureAndCheck({kGain, kDifferential, range}, differential_targets_, differential_);
}

// Single-ended coefficients fill the first kInputs entries of both tables, one for each input.
// Inputs that are not enabled keep the values already there.
void dqHobrinKCal::ConvertSingleEnded() {
  for (int input = 0; input < kInputs; ++input) {
    if (!IsChannelEnabled(input)) continue;
    offsets_.values[input] = LowWord(single_ended_.offsets[input]);
    gains_.values[input] = LowWord(single_ended_.gains[input]);
    lout(kLogStep) << "SE Gain(chan=" << input << "): " << gains_.values[input] << endl;
  }
}

void dqHobrinKCal::ConvertDifferential() {
  const auto convert = [this](const std::vector<double>& readings, CoefficientTable& table) {
    // Differential coefficients follow the single-ended ones, so table entry kInputs + 2 takes
    // reading 2. Every entry that gets written must already have its reading, as the vector access
    // is unchecked.
    for (int index = kInputs; index < table.size(); ++index) {
      if (IsCoefficientWritten(index)) table.values[index] = LowWord(readings[index - kInputs]);
    }
  };
  convert(differential_.gains, gains_);
  convert(differential_.offsets, offsets_);
}

int dqHobrinKCal::PromptConnections() {
  return ground_prompt_.Once("CONNECT TO GND", [this] {
    return dqUSBChanSelDlg(ChannelDialog::kTemplate, channels_, board_.GetBoardType(), nullptr)
        .ChooseFor(*this);
  });
}

int dqHobrinKCal::PromptOddToGround() {
  // The mask is read when the question is put, so it has to hold the chosen channels by then.
  return odd_to_ground_prompt_.Once("CONNECT ODD TO GND", [this] {
    return twelve_bit::AskForPinPairs(channel_mask_, "3 6 9 12 15");
  });
}

int dqHobrinKCal::PromptAllToCal() {
  return all_to_cal_prompt_.Once("CONNECT ALL TO CAL",
                                 [this] { return twelve_bit::AskForPinsAtCal(channel_mask_); });
}
