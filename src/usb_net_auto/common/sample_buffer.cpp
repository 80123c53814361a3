#include "usb_net_auto/common/sample_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "device_interface/device_library.h"
#include "device_interface/log_stream.h"

void SampleBuffer::Free::operator()(std::uint16_t* samples) const { dqWinBufFree(samples); }

void SampleBuffer::Allocate(int count) {
  samples_.reset(dqWinBufAlloc(count));
  size_ = samples_ ? count : 0;
}

bool SampleBuffer::Clear(int count) {
  if (size_ != count) Allocate(count);
  if (size_ > 0) std::memset(data(), 0, sizeof(std::uint16_t) * size_);
  return samples_ != nullptr;
}

std::span<const std::uint16_t> SampleBuffer::First(std::int64_t count) const {
  return {data(), static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, size_))};
}

double MeanOf(std::span<const std::uint16_t> samples) {
  const std::uint64_t sum = std::accumulate(samples.begin(), samples.end(), std::uint64_t{0});
  return static_cast<double>(sum) / static_cast<double>(samples.size());
}

SampleStatistics StatisticsOf(std::span<const std::uint16_t> samples) {
  std::uint64_t sum = 0;
  std::uint64_t squares = 0;
  std::int16_t rise = 0;
  std::int16_t fall = 0;
  std::uint16_t lowest = samples.front();
  std::uint16_t highest = lowest;
  std::uint16_t previous = lowest;
  for (const std::uint16_t sample : samples) {
    sum += sample;
    squares += std::uint32_t{sample} * sample;
    const auto step = static_cast<std::int16_t>(sample - previous);
    rise = std::max(rise, step);
    fall = std::min(fall, step);
    lowest = std::min(lowest, sample);
    highest = std::max(highest, sample);
    previous = sample;
  }
  const double mean = static_cast<double>(sum) / static_cast<double>(samples.size());
  const double variance = static_cast<double>(squares) / samples.size() - mean * mean;
  return {.mean = mean,
          .deviation = std::sqrt(std::max(variance, 0.0)),
          .jump = static_cast<double>(std::max<int>(rise, -fall)),
          .lowest = lowest,
          .highest = highest};
}

void LogRefusedScan(int error, int board_number, int channel, int count, int rate, int range) {
  lout(kLogFailure) << dec << error << "=dqAInScan(" << board_number << ", " << channel << ", "
                    << channel << ", " << count << ", " << rate << ", " << range << ", _buffer, "
                    << dq::kScanBackground << ");" << endl;
}
