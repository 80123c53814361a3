/*
 * Calibrates 16-bit inputs against ground and the references, and adds a three-point gain fit for
 * the ±5 V range. The constructor decides through reference_data_invalid_ how later steps behave:
 * the flag turns on the offset adjustment and keeps RunGainStep away from the fit.
 * FitGainFromVRefs measures its own points and appends one gain for each channel to single_ended_,
 * next to the offsets taken earlier. The second engine sets the flag itself and fits both
 * references instead.
 */
#include "usb_net_auto/hobrin/hobrin_q_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/result_texts.h"
#include "usb_net_auto/channel_cal/channel_dialogs.h"
#include "usb_net_auto/common/counts.h"
#include "usb_net_auto/common/line_fit.h"
#include "usb_net_auto/common/step_results.h"

namespace {

constexpr int kChannels = 8;
constexpr int kLastOldFirmware = 0x101;
constexpr int kReferenceDataAddress = 0x94;
// Lies 35 counts below 65535, the highest 16-bit code, so that a mean close to the limit already
// counts as clipped.
constexpr double kHighestUnclipped = 65500;
// Takes the place of a gain for a channel that is not enabled.
constexpr double kUnselectedGain = 49152;

}  // namespace

// The span ends with the ground entry, so the references behind ground are left out.
dqHobrinQCal::dqHobrinQCal(dqHobrinBoard* board, DQDelay* delay)
    : dqHobrinQCal(board, delay,
                   {.offset_count = 32,
                    .gain_count = 32,
                    .samples = 10000,
                    .rate = 50000,
                    .channels = kChannels,
                    .nominal_references = std::span(kBipolarReferences, kGroundReference + 1),
                    .cal_time_address = kCalTimeAddress,
                    .closing_source = kGroundSource}) {}

dqHobrinQCal::dqHobrinQCal(dqHobrinBoard* board, DQDelay* delay, const Model& model)
    : dqHobrinBoardCal(board, delay, model) {
  // Later firmware skips the read and keeps the flag false.
  if (board->FirmwareVersion(0) > kLastOldFirmware) return;
  // Starts as zeros, which are not NaN: a read that fails and fills in nothing is noted, but does
  // not set the flag.
  std::array<float, 4> data{};
  if (!memory_.ReadAll(kReferenceDataAddress, std::span(data)))
    NoteFailedRead("Reference Voltages");
  reference_data_invalid_ = std::ranges::any_of(data, [](float v) { return std::isnan(v); });
}

double dqHobrinQCal::VoltsToCounts(int range, double volts) const {
  return ExactCounts(board_.AIBitness(), range, volts);
}

// In counts: 3 on ±10 V, 2 on ±5 V and 1 on any other range, and 0 while the reference data is
// valid.
double dqHobrinQCal::OffsetAdjustment(int range) const {
  if (!reference_data_invalid_) return 0;
  if (range == dq::kBip10Volts) return 3;
  return range == dq::kBip5Volts ? 2 : 1;
}

void dqHobrinQCal::SetGainTarget(int range) {
  // Source numbers count backwards from the ground entry of the reference table. The index is
  // unsigned, so a source above kGroundReference would wrap around.
  const float volts = NominalVRef(kGroundReference - CalSource(range));
  single_ended_targets_.gain = std::trunc(VoltsToCounts(range, volts));
}

int dqHobrinQCal::PromptConnections() {
  return connections_prompt_.Once("CONNECT TO CAL PIN", [this] {
    return dqHobrinChanSelDlg(ChannelDialog::kTemplate, channels_, board_.GetBoardType(), nullptr)
        .ChooseFor(*this);
  });
}

int dqHobrinQCal::RunGainStep(int range) {
  if (range == dq::kBip5Volts && !reference_data_invalid_) return FitGainFromVRefs(range);
  return dqHobrinBoardCal::RunGainStep(range);
}

int dqHobrinQCal::FitGainFromVRefs(int range) {
  struct Point {
    int source;
    std::array<double, kChannels> means = {};
  };
  std::vector<Point> points = {{kGroundSource}, {CalSource(range)}, {CalSource(dq::kBip10Volts)}};
  // No band check follows that would notice a source which has not switched.
  const auto measure = [&](Point& point) {
    if (const int error = SwitchSource(point.source)) return error;
    return MeasureChannels(0, kChannels - 1, range, point.means.data());
  };
  const auto target = [&](const Point& point) {
    return VoltsToCounts(range, NominalVRef(kGroundReference - point.source));
  };

  if (const int result = measure(points[0])) return result;
  if (const int result = measure(points[1])) return result;
  // The third point is optional: a failed measurement or one clipped mean drops it for all
  // channels, and the line then rests on two points. A failure of either of the first two ends the
  // step.
  if (measure(points[2]) != kCalOk || std::ranges::max(points[2].means) > kHighestUnclipped) {
    points.pop_back();
  }

  auto& [offsets, gains] = single_ended_;
  for (int channel = 0; channel < kChannels; ++channel) {
    double gain = kUnselectedGain;
    if (IsChannelEnabled(channel)) {
      // Each point pairs a channel's mean with the counts its reference should give. The gain is
      // what the line reads at the target of the range's own reference, not the raw mean there.
      std::vector<FitPoint> readings;
      for (const Point& point : points) readings.push_back({point.means[channel], target(point)});
      const std::optional<Line> line = FitLine(readings);
      if (!line || !std::isfinite(line->ReadingAt(target(points[1])))) return kNoUsableReading;
      gain = line->ReadingAt(target(points[1]));
      // gains.size() is the index of the gain about to be added. With 8 gains from an earlier
      // range, channel 3 is compared with offsets[11]. That is why a channel that is not enabled
      // must add a gain as well.
      if (gain <= offsets[gains.size()]) return kMinBipolarGain;
    }
    gains.push_back(gain);
  }
  return kCalOk;
}

dqZunketACal::dqZunketACal(dqHobrinBoard* board, DQDelay* delay)
    : dqHobrinQCal(board, delay,
                   {.offset_count = 64,
                    .gain_count = 64,
                    .samples = 10000,
                    .rate = 10000,
                    .channels = 16,
                    .nominal_references = kBipolarReferences,
                    .cal_time_address = kCalTimeAddress,
                    .closing_source = -1}) {
  // Set after the base constructor, which may have cleared it. The offset adjustment that the flag
  // would turn on is overridden with 0.
  reference_data_invalid_ = true;  // Its own fit serves every range.
}

int dqZunketACal::CalibrateGain(int range) {
  return FitBothReferences(range, [&](float volts) { return VoltsToCounts(range, volts); });
}
