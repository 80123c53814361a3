/*
 * Computes what a simulated input reads and how far the stored coefficients correct it. A reading
 * starts as the voltage at the input, becomes ideal counts, takes on the input's flaw, disturbance
 * and drift, and goes through the converter. A scan fixes that level when it starts; its samples
 * are written later, when a status query or a stop finds them due by the clock. The caller's
 * buffer must therefore outlive a background scan.
 */
#include "sim/usb/device_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/system/clock.h"

namespace sim {
namespace {

// The noise repeats after this many samples, which keeps long scans cheap.
constexpr int kNoisePeriod = 1024;
constexpr std::uint32_t kTransferMs = 1;

std::chrono::nanoseconds Now() { return sys::Use<sys::Clock>().Elapsed(); }

}  // namespace

DeviceCore::DeviceCore(int bits, int memory_size, std::uint32_t seed)
    : memory(memory_size), random_(seed), converter_(bits, random_.Next()) {}

double DeviceCore::Flawed(const Flaw& flaw, double ideal) const {
  // With mid-scale 2048, gain 1.01 and offset 5, an ideal 4096 becomes 2048 + 2068.48 + 5 =
  // 4121.48.
  return mid_scale() + (ideal - mid_scale()) * flaw.gain + flaw.offset;
}

double DeviceCore::WorstError(Section /*section*/) const {
  double worst = 0;
  for (const auto& [where, flaw] : flaws_) worst = std::max(worst, WorstErrorOf(where, flaw));
  return worst;
}

std::vector<double> DeviceCore::WorstErrorByChannel() const {
  std::vector<double> worst(channels_, 0.0);
  if (channels_ == 0) return worst;
  for (const auto& [where, flaw] : flaws_) {
    // With 8 channels, inputs 1 and 9 both count towards channel 1.
    double& channel = worst[where.first % channels_];
    channel = std::max(channel, WorstErrorOf(where, flaw));
  }
  return worst;
}

double DeviceCore::WorstErrorOf(const std::pair<int, int>& where, const Flaw& flaw) const {
  double worst = 0;
  for (const double ideal : {0.0, 2 * mid_scale()}) {
    const double error = Corrected(where.first, where.second, Flawed(flaw, ideal)) - ideal;
    // `std::max` would drop a NaN, such as 0/0 from the coefficients, and the input would seem
    // exact.
    if (std::isnan(error)) return std::numeric_limits<double>::infinity();
    worst = std::max(worst, std::abs(error));
  }
  return worst;
}

std::vector<StoredRecord> DeviceCore::StoredRecords(Section /*section*/) const {
  std::vector<StoredRecord> records;
  for (const auto& [where, flaw] : flaws_) records.push_back(RecordOf(where.first, where.second));
  return records;
}

bool DeviceCore::Inject(Fault fault) {
  if (fault == Fault::kDeadConverter) {
    converter_.Kill();
  } else if (fault == Fault::kStuckBusy) {
    scan_faults.stalls_after = 0;
  } else if (fault == Fault::kTrimOutOfReach && !flaws_.empty()) {
    flaws_.rbegin()->second.offset = -0.35 * mid_scale();
  } else if (fault == Fault::kWriteProtected) {
    memory.writes = ByteMemory::Writes::kAreIgnored;
  } else {
    return false;
  }
  return true;
}

std::optional<double> DeviceCore::LevelAt(int channel, int range) const {
  const int input = InputOf(channel);
  const auto found = flaws_.find({input, range});
  if (found == flaws_.end()) return std::nullopt;
  return Flawed(found->second, Ideal(VoltsAt(input), range)) + Disturbance(range) + drifted_;
}

std::optional<std::uint16_t> DeviceCore::Convert(int channel, int range) {
  const std::optional<double> level = LevelAt(channel, range);
  if (!level) return std::nullopt;
  ++conversions_;
  return converter_.Convert(*level);
}

int DeviceCore::StartScan(int channel, std::span<std::uint16_t> buffer, int rate, int range,
                          int options) {
  // A background scan past its end still blocks a new one until a status query or stop notices.
  if (CallFails() || scan_.running) return dq::kErrNotResponding;
  if (channel == scan_faults.refused_channel || rate <= 0) return dq::kErrScanFailed;
  // Drift adds up before the level is taken: at 2 counts, three scans read 2, 4 and 6 high.
  drifted_ += scan_faults.drift;
  const std::optional<double> level = LevelAt(channel, range);
  if (!level) return dq::kErrBadChannel;

  ++scans_;
  scan_ = {.buffer = buffer, .level = *level, .rate = rate, .start = Now(), .running = true};
  if (options == dq::kScanBackground) return dq::kNoError;

  // In the foreground the device library itself notices samples that do not arrive.
  sys::Sleep(buffer.size() * 1000 / rate + kTransferMs);
  // The sleep's division rounds down, which its extra millisecond covers: 100 samples at 3000 a
  // second take 33 + 1 ms, when 102 are due.
  StopScan();
  return scan_.count == std::ssize(buffer) ? dq::kNoError : dq::kErrScanFailed;
}

void DeviceCore::AdvanceScan() {
  if (!scan_.running) return;
  const int size = std::ssize(scan_.buffer);
  const int end = std::min(size, scan_faults.ends_after.value_or(size));
  const double due = std::chrono::duration<double>(Now() - scan_.start).count() * scan_.rate;
  // The minimum is taken as a double, so a long wait cannot overflow the int. A stall below `end`
  // leaves the scan running.
  const int count = std::min<double>(due, std::min(end, scan_faults.stalls_after.value_or(end)));

  conversions_ += std::max(count - scan_.count, 0);
  std::uint16_t* const samples = scan_.buffer.data();
  for (int& i = scan_.count; i < count;) {
    // Sample 1024 is still converted, so that copying starts from sample 1 and never repeats the
    // spike in sample 0.
    if (i <= kNoisePeriod) {
      samples[i] = converter_.Convert(scan_.level + (i == 0 ? scan_faults.spike : 0));
      ++i;
    } else {
      // A run of at most one period keeps source and target from overlapping.
      const int run = std::min(count - i, kNoisePeriod);
      std::copy_n(samples + i - kNoisePeriod, run, samples + i);
      i += run;
    }
  }
  scan_.running = scan_.count < end;
}

int DeviceCore::ScanStatus(int& status, std::uint32_t& count) {
  if (CallFails()) return dq::kErrNotResponding;
  AdvanceScan();
  status = scan_.running ? dq::kScanRunning : dq::kScanIdle;
  count = scan_.count;
  return scan_faults.status_error;
}

void DeviceCore::StopScan() {
  // Samples due by now still reach the buffer.
  AdvanceScan();
  scan_.running = false;
}

int DeviceCore::ReadMemory(int type, int address, std::uint8_t* bytes, int count) {
  sys::Sleep(kTransferMs);
  // A refused transfer has already taken its time on the clock.
  const bool read = !CallFails() && type == dq::kDeviceMemory && memory.Read(address, bytes, count);
  return read ? dq::kNoError : dq::kErrMemoryAccess;
}

int DeviceCore::WriteMemory(int type, int address, const std::uint8_t* bytes, int count) {
  sys::Sleep(kTransferMs);
  const bool written =
      !CallFails() && type == dq::kDeviceMemory && memory.Write(address, bytes, count);
  return written ? dq::kNoError : dq::kErrMemoryAccess;
}

}  // namespace sim
