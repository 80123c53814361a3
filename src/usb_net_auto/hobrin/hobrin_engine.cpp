/*
 * Measures each enabled channel with one background scan and averages what the scan delivered.
 * MeasureChannels stops whatever still runs, clears the shared buffer_ and calls Scan, which
 * starts the transfer, polls it until it ends, fails or uses up its polls, and then stops it. The
 * ScanEnd that comes back decides whether the samples count.
 */
#include "usb_net_auto/hobrin/hobrin_engine.h"

#include "device_interface/log_stream.h"
#include "framework/result_texts.h"
#include "platform/system/clock.h"
#include "usb_net_auto/common/step_results.h"
#include "usb_net_auto/vref_updaters.h"

namespace {

constexpr int kEnoughSamples = 1000;
constexpr int kPollsPerScanMs = 40;

}  // namespace

dqHobrinBoardCal::dqHobrinBoardCal(dqHobrinBoard* board, DQDelay* delay, const Model& model)
    : ReferenceEngine(*board, DeviceMemory::OfDevice(*board), delay, model) {}

bool dqHobrinBoardCal::UpdateVRefs() {
  if (dqHobrinVRefUpdater(this).Update()) ReadVRefs();
  return !references_lost_;
}

int dqHobrinBoardCal::MeasureChannels(int first, int last, int range, double* means) {
  return MeasureEnabled(first, last, means, [&](int channel, double& mean) -> int {
    board_.StopSubSystemBackground(dq::kAnalogInputSubsystem);
    if (!buffer_.Clear(model_.samples)) return kNoUsableReading;
    const ScanEnd end = Scan(channel, range);
    // A scan that ends without an error and without a sample is reported as a timeout too, so an
    // empty buffer never reaches Average.
    if (end.timed_out || (end.count == 0 && end.error == dq::kNoError)) return kScanTimedOut;
    // The rest of the buffer is what Clear left, which says nothing of the input.
    if (end.error != dq::kNoError && end.count < kEnoughSamples) return end.error;

    const bool enough = end.count >= kEnoughSamples;
    const auto samples = buffer_.First(enough ? end.count : model_.samples);
    if (const int result = Average(samples, channel - first, mean)) return result;
    return enough ? kCalOk : end.error;
  });
}

dqHobrinBoardCal::ScanEnd dqHobrinBoardCal::Scan(int channel, int range) {
  const int samples = model_.samples;
  long rate = model_.rate;
  int error =
      board_.AInScan(channel, channel, samples, &rate, range, buffer_.data(), dq::kScanBackground)
          .ErrNo();
  if (error != dq::kNoError) LogRefusedScan(error, board_.UserNum(), channel, samples, rate, range);

  // 10000 samples at 50000 per second should take 200 ms, which allows 8000 polls. The product is
  // formed in int, so model_.samples must not exceed 53687.
  const int most_polls = error == dq::kNoError ? samples * 1000 * kPollsPerScanMs / rate : 0;
  int polls = 0;
  int status = dq::kScanRunning;
  unsigned long count = 0;
  for (; polls < most_polls && error == dq::kNoError && status == dq::kScanRunning; ++polls) {
    // Waits a quarter of the expected scan time between polls: 50 for the 200 ms scan above.
    sys::Sleep(samples * 1000 / rate / 4);
    long index = 0;
    error = board_.GetSubSystemStatus(dq::kAnalogInputSubsystem, status, count, index).ErrNo();
  }
  board_.StopSubSystemBackground(dq::kAnalogInputSubsystem);

  if (error != dq::kNoError) {
    lout(kLogFailure) << "Error: " << error << "  Count:" << count << endl;
    lout(kLogFailure) << "loopCount: " << polls << "   timeleft:" << most_polls - polls << endl;
    lout(kLogFailure) << "rate: " << rate << endl;
  }
  const int delivered = static_cast<int>(count);
  // A refused scan has made 0 of 0 polls, and without the first test it would pass for a timeout.
  // One that had delivered everything by its last poll is not a timeout either.
  return {error, delivered, polls > 0 && polls == most_polls && delivered < samples};
}
