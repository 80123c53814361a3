#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "device_interface/device_library.h"
#include "sim/board.h"
#include "sim/converter.h"
#include "sim/random.h"
#include "sim/usb/byte_memory.h"

namespace sim {

// What the USB and network devices have in common: a memory, and inputs without trims whose errors
// are corrected by calculation, from coefficients in that memory.
//
// A model gives its inputs their flaws, says what voltage reaches them and what the coefficients
// mean. An input is a channel, unless the model has more ways into the converter than channels.
class DeviceCore : public Board {
 public:
  // The hidden truth of one input on one range. The gain turns about mid-scale.
  struct Flaw {
    double gain = 1;
    double offset = 0;  // In counts.
  };

  // Each lasts until it is cleared.
  struct ScanFaults {
    std::optional<int> refused_channel = {};  // Its scans do not start.
    std::optional<int> stalls_after = {};     // Samples. The scan then runs for ever.
    std::optional<int> ends_after = {};       // Samples. The scan then reports a normal end.
    int status_error = dq::kNoError;  // What every status query reports, besides its answer.
    double drift = 0;                 // Counts by which each scan reads above the last.
    int spike = 0;                    // Counts added to the first sample of each scan.
  };

  // Over all inputs and ranges that have a flaw, at both ends of the range.
  double WorstError(Section section) const override;
  // The same, for each channel that a person can choose for a run: channel c holds input c of each
  // mode, single-ended and differential, as the device library numbers them. Empty where the
  // device offers no such choice.
  std::vector<double> WorstErrorByChannel() const;
  std::vector<std::uint8_t> Stored() const override { return memory.contents(); }
  // One record for each input and range that has a flaw.
  std::vector<StoredRecord> StoredRecords(Section section) const override;
  std::vector<StoredRegion> StoredRegions() const override { return {memory.Region()}; }
  void Restore(const std::vector<std::uint8_t>& bytes) override { memory.PutBytes(0, bytes); }
  // Erased references and loose wires are the model's.
  bool Inject(Fault fault) override;
  WriteLog* write_log() override { return &memory.log; }
  ReadFault* read_fault() override { return &memory.misread; }
  Converter* adc() override { return &converter_; }

  // For tests.
  Flaw& FlawOf(int input, int range) { return flaws_.at({input, range}); }
  Converter& converter() { return converter_; }
  int scans() const { return scans_; }
  // Every sample converted so far, by query or by scan.
  int conversions() const { return conversions_; }

  ByteMemory memory;
  ScanFaults scan_faults;

 protected:
  DeviceCore(int bits, int memory_size, std::uint32_t seed);

  virtual int InputOf(int channel) const { return channel; }
  // How many channels a person can choose from: the single-ended inputs.
  int channels_ = 0;
  virtual double VoltsAt(int input) const = 0;
  // What the circuit adds to every reading just now, in counts.
  virtual double Disturbance(int /*range*/) const { return 0; }
  // What the device library makes of a raw level with the stored coefficients, in counts.
  virtual double Corrected(int input, int range, double raw) const = 0;
  // Where the coefficients that `Corrected` uses lie in memory.
  virtual StoredRecord RecordOf(int input, int range) const = 0;

  Random& random() { return random_; }
  void AddFlaw(int input, int range, Flaw flaw) { flaws_[{input, range}] = flaw; }
  double mid_scale() const { return converter_.counts() / 2.0; }
  double Ideal(double volts, int range) const { return converter_.Ideal(volts, SpanOf(range)); }
  // One conversion. Nothing where the device lacks the channel or the range.
  std::optional<std::uint16_t> Convert(int channel, int range);

  // The device library's operations, which return its error numbers. A background scan fills its
  // buffer as the clock advances, whenever it is asked for its status or stopped.
  int StartScan(int channel, std::span<std::uint16_t> buffer, int rate, int range, int options);
  int ScanStatus(int& status, std::uint32_t& count);
  void StopScan();
  int ReadMemory(int type, int address, std::uint8_t* bytes, int count);
  int WriteMemory(int type, int address, const std::uint8_t* bytes, int count);

 private:
  struct Scan {
    std::span<std::uint16_t> buffer;
    double level = 0;
    int rate = 0;
    std::chrono::nanoseconds start{0};
    int count = 0;
    bool running = false;
  };

  double Flawed(const Flaw& flaw, double ideal) const;
  // At both ends of the range.
  double WorstErrorOf(const std::pair<int, int>& where, const Flaw& flaw) const;
  std::optional<double> LevelAt(int channel, int range) const;
  void AdvanceScan();

  Random random_;
  Converter converter_;
  std::map<std::pair<int, int>, Flaw> flaws_;  // By input and range.
  Scan scan_;
  int scans_ = 0;
  int conversions_ = 0;
  double drifted_ = 0;
};

}  // namespace sim
