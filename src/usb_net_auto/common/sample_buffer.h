#pragma once

#include <cstdint>
#include <memory>
#include <span>

// A scan buffer from the device library. No scan may be running when it is renewed or destroyed.
class SampleBuffer {
 public:
  void Allocate(int count);
  // Makes it `count` zeros, allocating anew if need be. False when there is no memory for them.
  bool Clear(int count);

  std::uint16_t* data() const { return samples_.get(); }
  // The first `count` samples, or as many as there are.
  std::span<const std::uint16_t> First(std::int64_t count) const;

 private:
  struct Free {
    void operator()(std::uint16_t* samples) const;
  };

  std::unique_ptr<std::uint16_t[], Free> samples_;
  int size_ = 0;
};

// Of at least one sample.
double MeanOf(std::span<const std::uint16_t> samples);

// What a reading makes of a scan of thousands of samples, in one pass over them: their mean, as
// MeanOf gives it, their standard deviation, the largest step between neighbours, and the lowest
// and the highest. Of at least one sample.
struct SampleStatistics {
  double mean;
  double deviation;
  double jump;
  std::uint16_t lowest;
  std::uint16_t highest;
};
SampleStatistics StatisticsOf(std::span<const std::uint16_t> samples);

// Traces a background scan that could not be started.
void LogRefusedScan(int error, int board_number, int channel, int count, int rate, int range);
