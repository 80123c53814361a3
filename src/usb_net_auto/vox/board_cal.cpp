/*
 * Calibrates the analog input of a USB device against its internal references. For a step,
 * CalibrateStep has MeasureReference switch to each reference of the range in turn and wait until
 * the reading levels off, then fits a line, checks it and hands it to StoreCorrection. Readings
 * come up through RunScan, GetRawData and ReadUntilLevel. A derived class supplies the steps,
 * references and storage, and must set Samples and Rate before a scan, as both start at 0.
 */
#include "usb_net_auto/vox/board_cal.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "device_interface/log_stream.h"
#include "framework/result_texts.h"
#include "platform/system/clock.h"
#include "usb_net_auto/common/cal_time.h"
#include "usb_net_auto/common/counts.h"
#include "usb_net_auto/common/step_results.h"

namespace {

constexpr int kMostPolls = 25;
// The pause between polls is a quarter of the nominal scan time, so the poll limit allows a scan
// more than six times that.
constexpr int kPollsPerScan = 4;
constexpr int kShortestPollMs = 5;

constexpr std::uint32_t kSourceSettlingMs = 50;
constexpr double kLevelCounts = 2.0;  // A reading that has risen by no more has settled.
constexpr int kMostRises = 25;

constexpr double kMaxSlope = 1.2;
constexpr double kMinSlope = 0.9;
constexpr double kMaxOffsetCounts = 10000;

// The limits themselves are accepted. Slope is judged before offset, so a line that breaks both
// limits is reported as a gain failure.
int CheckLimits(const Line& line) {
  if (line.slope > kMaxSlope) return kMaxBipolarGain;
  if (line.slope < kMinSlope) return kMinBipolarGain;
  if (line.offset > kMaxOffsetCounts) return kMaxBipolarOffset;
  if (line.offset < -kMaxOffsetCounts) return kMinBipolarOffset;
  return kCalOk;
}

// Whether a reading lies at an end of the scale although its target is well inside. A reference
// that is meant to be at the range's limit may clip on a sound device.
bool IsPushedOffScale(const FitPoint& point, double full_scale) {
  constexpr double kEndZonePart = 0.025;  // Of the whole scale.
  const auto is_at_an_end = [full_scale](double counts, double margin) {
    return counts < margin || counts > full_scale - 1 - margin;
  };
  // At 16 bits a mean below 1 or above 65534 is at an end. It counts as pushed there if its target
  // lies between 1638.4 and 63896.6.
  return is_at_an_end(point.reading, 1) && !is_at_an_end(point.target, kEndZonePart * full_scale);
}

}  // namespace

// The initializers read `device` before it is moved from. This depends on device_ being declared
// after the members they fill.
voxUSBBoardCal::voxUSBBoardCal(UsbDevice device, DQDelay* delay)
    : Bits{device.board->AI()->Bitness()},
      Board(device.board),
      AI(device.input),
      Channels(device.board->AI()->NumChans()),
      Delay(delay),
      device_(std::move(device)) {
  // SavedInputModes stays empty in this case, so the destructor does not touch the null input
  // either.
  if (AI == nullptr) return;
  for (std::uint32_t channel = 0; channel < Channels; ++channel) {
    SavedInputModes.push_back(AI->GetChanInputMode(channel));
    AI->SetChanInputMode(channel, kCalOutputMode);
  }
  device_.apply_input_modes();
}

voxUSBBoardCal::~voxUSBBoardCal() {
  if (!cal_output_closed_) Board->SetCALOutput(0);
  int channel = 0;
  for (const std::uint32_t mode : SavedInputModes) AI->SetChanInputMode(channel++, mode);
}

int voxUSBBoardCal::CallFailed(int error) {
  failed_call_error_ = error;
  return error;
}

int voxUSBBoardCal::CloseCalOutput() {
  // Marked as closed even if the call then fails, so the destructor does not send the request a
  // second time.
  if (std::exchange(cal_output_closed_, true)) return dq::kNoError;
  const int error = Board->SetCALOutput(0);
  return cal_output_moved_ ? error : dq::kNoError;
}

int voxUSBBoardCal::PrepareAI() {
  // Samples must have its final value by now, since it sizes the buffer. The result is the number
  // of ranges from ReadVRefs.
  BuildStepList();
  ScanBuffer.Allocate(Samples);
  return ReadVRefs();
}

int voxUSBBoardCal::CalibrateStep(int step) {
  const Step where{StepRange(step), StepChannel(step)};
  std::vector<FitPoint> points;
  // Indexing the map adds an empty list for a range it lacks. No reference is then measured, and
  // FitLine gets no points.
  for (const VRefEntry& reference : VRefTable[where.Range]) {
    const int result = MeasureReference(where, reference, points.emplace_back());
    if (result != kCalOk) return result;
  }

  const std::optional<Line> line = FitLine(points);
  if (!line) return kNoUsableReading;
  lout(kLogStep) << "Corrections -- slope=" << line->slope << "   offset=" << line->offset << endl;
  if (const int result = CheckLimits(*line); result != kCalOk) return result;
  // A clipped reading bends the line, and can bring that of a broken input within the limits.
  const double full_scale = std::ldexp(1.0, static_cast<int>(Bits.Bits));
  for (const FitPoint& point : points) {
    if (IsPushedOffScale(point, full_scale)) return kNoUsableReading;
  }
  return StoreCorrection(where.Channel, where.Range, static_cast<float>(line->slope),
                         static_cast<float>(line->offset));
}

int voxUSBBoardCal::MeasureReference(Step step, const VRefEntry& reference, FitPoint& point) {
  static constexpr Watch kSettling{"settling delta: ", 20, false};
  static constexpr Watch kMeasuring{"measured delta: ", 10, true};

  if (!std::isfinite(reference.Volts)) return kNoUsableReading;  // Erased memory.
  // The last source, measured in this one's place, could still give a line within the limits.
  cal_output_moved_ = true;
  if (const int error = Board->SetCALOutput(reference.Source); error != dq::kNoError) {
    return CallFailed(error);
  }
  if (AI != nullptr) AI->SetChanInputMode(step.Channel, reference.InputMode);
  Reading discarded;
  // The outcome of this scan is dropped on purpose, errors included. The scans that follow the
  // pause decide.
  GetRawData(step.Channel, step.Range, discarded.mean, discarded.deviation, discarded.jump);
  sys::Sleep(kSourceSettlingMs);

  point.target = VoltsToCounts(step.Range, reference.Volts);
  lout(kLogEntry) << mark << endl;
  lout(kLogStep) << "Target: " << dec << point.target << endl;
  const TabIt scope(" ");
  // The first pass only waits for the source to settle and its result is ignored. The second
  // supplies the reading and, unlike the first, repeats a scan that timed out.
  ReadUntilLevel(step, kSettling);
  const Reading reading = ReadUntilLevel(step, kMeasuring);
  point.reading = reading.mean;
  return reading.still_rising ? kNoUsableReading : reading.error;
}

// Scans until the mean rises by no more than kLevelCounts; a fall also ends the wait. The first
// mean is compared with 0, so means of 30000, 30010 and 30011 give deltas of 30000, 10 and 1 and
// stop at the third scan. A scan without samples leaves the mean as it was, so the delta is 0 and
// the loop ends with its error.
voxUSBBoardCal::Reading voxUSBBoardCal::ReadUntilLevel(Step step, const Watch& watch) {
  Reading reading;
  const auto scan = [&] {
    reading.error =
        GetRawData(step.Channel, step.Range, reading.mean, reading.deviation, reading.jump);
  };

  double delta = 0;
  int rises = 0;
  do {
    const double previous = reading.mean;
    scan();
    if (reading.error == kScanTimedOut && watch.repeats_timed_out_scan) scan();
    delta = reading.mean - previous;
    if (delta <= kLevelCounts) break;
    // Becomes true at the 26th rise, and the caller then rejects the reading.
    reading.still_rising = ++rises > kMostRises;
    if (reading.still_rising) break;
    sys::Sleep(watch.pause_ms);
  } while (reading.error == kCalOk);
  lout(kLogStep) << watch.label << delta << endl;
  return reading;
}

int voxUSBBoardCal::GetRawData(int channel, int range, double& mean, double& deviation,
                               double& jump) {
  lout(kLogEntry) << mark << endl;
  const TabIt scope(device_.Scope("USBBoardCal::GetRawData"));
  // A background scan that is still running is stopped before the buffer it may be filling is
  // cleared.
  dqStopIOBackground(Board->UserNum(), dq::kAnalogInputSubsystem);
  sys::Sleep(1);
  if (!ScanBuffer.Clear(Samples)) return kNoUsableReading;

  Scan scan = RunScan(channel, range);
  // A scan that came up short without going idle gets one more try.
  if (scan.status != dq::kScanIdle && scan.count < Samples) scan = RunScan(channel, range);
  // The count that goes with a refused start is that of an earlier scan.
  if (scan.start_error != dq::kNoError) return CallFailed(scan.start_error);
  if (scan.polls >= kMostPolls && scan.count < Samples) return kScanTimedOut;

  // A short scan that did not time out is averaged over the samples that arrived.
  const std::span<const std::uint16_t> samples = ScanBuffer.First(scan.count);
  if (samples.empty()) {
    return scan.status_error != dq::kNoError ? CallFailed(scan.status_error) : kScanTimedOut;
  }
  const SampleStatistics statistics = StatisticsOf(samples);
  mean = statistics.mean;
  deviation = statistics.deviation;
  jump = statistics.jump;
  lout(kLogStep) << "avg: " << mean << "   sdv: " << deviation << "   adj_diff<=" << jump << endl;
  // The three figures are already set here even when the status call failed, so callers must look
  // at the result first.
  return scan.status_error != dq::kNoError ? CallFailed(scan.status_error) : dq::kNoError;
}

voxUSBBoardCal::Scan voxUSBBoardCal::RunScan(int channel, int range) {
  const int board_number = Board->UserNum();
  // For 1024 samples at 4096 a second this is 250 / 4 = 62 ms in whole numbers. The loop below
  // makes at most 26 polls, about 1.6 s.
  const int poll_ms = std::max(Samples * 1000 / Rate / kPollsPerScan, kShortestPollMs);
  long rate = Rate;
  Scan scan;
  scan.start_error = dqAInScan(board_number, channel, channel, Samples, &rate, range,
                               ScanBuffer.data(), dq::kScanBackground);
  if (scan.start_error != dq::kNoError) {
    LogRefusedScan(scan.start_error, board_number, channel, Samples, rate, range);
  }

  long index = 0;
  do {
    ++scan.polls;
    sys::Sleep(poll_ms);
    scan.status_error =
        dqGetIOStatus(board_number, &scan.status, &scan.count, &index, dq::kAnalogInputSubsystem);
  } while (scan.polls <= kMostPolls && scan.status == dq::kScanRunning &&
           scan.status_error == dq::kNoError);
  // Reached however the polling ended, so a scan that ran out of polls is not left running.
  dqStopIOBackground(board_number, dq::kAnalogInputSubsystem);

  if (scan.status_error != dq::kNoError) {
    lout(kLogFailure) << dec << "Error: " << scan.status_error << "  Count:" << scan.count << endl;
    lout(kLogFailure) << "loopCount: " << scan.polls << endl;
    lout(kLogFailure) << "rate: " << rate << endl;
  }
  return scan;
}

std::int32_t voxUSBBoardCal::VoltsToCounts(int range, float volts) const {
  constexpr unsigned kUsualBits = 16;
  return WholeCounts(AI != nullptr ? AI->Bitness() : kUsualBits, range, volts);
}

std::uint32_t voxUSBBoardCal::VRefCount() {
  // Zero doubles as "not yet read", so a device that stores 0 is asked again on the next call.
  if (VRefCountValue == 0) {
    std::uint16_t stored = 0;
    Memory().Read(VRefCountAddr, stored);
    VRefCountValue = stored;
  }
  return VRefCountValue;
}

int voxUSBBoardCal::AddStep(Step step) {
  Steps.push_back(step);
  return StepCount();
}

std::string voxUSBBoardCal::ReadCalTime() const {
  lout(kLogEntry) << mark << endl;
  const TabIt scope(device_.Scope("USBBoardCal::ReadCalTime()"));
  return ReadCalTimeRecord(Memory(), CalTimeAddr, CalTimeAccess::kBlock);
}

bool voxUSBBoardCal::WriteCalTime() const {
  // Must use the same address and access mode as ReadCalTime, or the record would not read back.
  return WriteCalTimeRecord(Memory(), CalTimeAddr, CalTimeAccess::kBlock);
}

void voxUSBBoardCal::EndAI() const {
  if (AI != nullptr) device_.calibration_done();
}
