#include "usb_net_auto/common/sample_buffer.h"

#include <algorithm>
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
  std::fill_n(data(), size_, 0);
  return samples_ != nullptr;
}

std::span<const std::uint16_t> SampleBuffer::First(std::int64_t count) const {
  return {data(), static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, size_))};
}

double MeanOf(std::span<const std::uint16_t> samples) {
  const std::uint64_t sum = std::accumulate(samples.begin(), samples.end(), std::uint64_t{0});
  return static_cast<double>(sum) / static_cast<double>(samples.size());
}

void LogRefusedScan(int error, int board_number, int channel, int count, int rate, int range) {
  lout(kLogFailure) << dec << error << "=dqAInScan(" << board_number << ", " << channel << ", "
                    << channel << ", " << count << ", " << rate << ", " << range << ", _buffer, "
                    << dq::kScanBackground << ");" << endl;
}
