/*
 * Calibrates an Ethernet device's inputs by asking for one sample per query and averaging a buffer
 * of them for each channel. A reading goes from QuerySamples into the shared buffer_ and through
 * Average into the caller's array, so MeasureChannels has to clear the buffer before every
 * channel. Offsets and gains are separate tables here but travel packed in pairs, at the addresses
 * of the offset table. The engine at the end adds only its model figures and its gain fit.
 */
#include "usb_net_auto/ethernet/net_engines.h"

#include "framework/result_texts.h"
#include "usb_net_auto/common/counts.h"
#include "usb_net_auto/common/memory_log.h"
#include "usb_net_auto/common/step_results.h"
#include "usb_net_auto/vref_updaters.h"

namespace {

constexpr std::uint8_t kQuerySample = 0x10;
constexpr int kQueryTimeOut = 2000;
constexpr int kSampleBytes = 2;

}  // namespace

voxNetBoardCal::voxNetBoardCal(voxNetBoard* board, DQDelay* delay, const Model& model)
    : ReferenceEngine(*board, DeviceMemory::OfDevice(*board), delay, model), net_board_(*board) {}

bool voxNetBoardCal::UpdateVRefs() {
  // Reads the references again only after an update that reports success. The return value speaks
  // of lost references alone, so an update that did not take place can still give true.
  if (voxNetVRefUpdater(this).Update()) ReadVRefs();
  return !references_lost_;
}

int voxNetBoardCal::VoltsToCounts(int range, float volts) const {
  return WholeCounts(board_.AIBitness(), range, volts);
}

// A range without a case, dq::kBip10Volts among them, is queried with code 0.
std::uint8_t voxNetBoardCal::GainCode(int range) const {
  switch (range) {
    case dq::kBip5Volts:
      return 1;
    case dq::kBip2Volts:
      return 3;
    case dq::kBip1Volts:
      return 5;
    default:
      return 0;
  }
}

int voxNetBoardCal::MeasureChannels(int first, int last, int range, double* means) {
  return MeasureEnabled(first, last, means, [&](int channel, double& mean) -> int {
    board_.StopSubSystemBackground(dq::kAnalogInputSubsystem);
    if (!buffer_.Clear(model_.samples)) return kNoUsableReading;
    // The samples after one that was lost twice are what Clear left, which says nothing of the
    // input.
    if (const int error = QuerySamples(channel, range)) return error;
    // The slot counts from `first`: with first = 4, channel 6 lands in means[2].
    return Average(buffer_.First(model_.samples), channel - first, mean);
  });
}

int voxNetBoardCal::QuerySamples(int channel, int range) {
  const std::uint8_t gain_code = GainCode(range);
  for (std::uint16_t& sample : std::span(buffer_.data(), model_.samples)) {
    const auto query = [&] {
      // An answer shorter than the two bytes of a sample counts as lost.
      return net_board_.Query(kQuerySample, channel, gain_code, sample, kQueryTimeOut) >=
             kSampleBytes;
    };
    if (query()) continue;
    if (query()) continue;
    // A query that got no answer is one that the device did not respond to, whatever it reported.
    const int error = board_.Err().ErrNo();
    return error != dq::kNoError ? error : dq::kErrNotResponding;
  }
  return dq::kNoError;
}

void voxNetBoardCal::ReadADCCoefficients() {
  LogMemoryAccess("Read...");
  const MemoryLogBlock block("ADC Coefficients Offsets & Gains");
  const DeviceMemory memory = TableMemory();
  std::uint32_t word = 0;
  for (int i = 0; i < offsets_.size(); ++i) {
    memory.Read(offsets_.AddressOf(i), word);
    // The low half is the offset and the high half the gain: 0x80017FFF gives 0x7FFF and 0x8001.
    offsets_.values[i] = word & 0xFFFF;
    gains_.values[i] = word >> 16;
    lout(kLogMemory) << offsets_.values[i] << "    " << gains_.values[i] << endl;
  }
}

bool voxNetBoardCal::WriteADCCoefficients() {
  LogScannedData();
  const DeviceMemory memory = TableMemory();
  const auto word = [this](int i) {
    // The gain is widened to 32 bits before the shift, so that its top bit survives: 0x8001
    // becomes 0x80010000.
    return std::uint32_t{gains_.values[i]} << 16 | offsets_.values[i];
  };
  {
    LogMemoryAccess("Write...");
    const MemoryLogBlock block("ADC Coefficients (Offsets)");
    for (int i = 0; i < offsets_.size(); ++i) {
      if (!IsCoefficientWritten(i)) continue;
      const int address = offsets_.AddressOf(i);
      const bool written = memory.Write(address, word(i));
      lout(kLogMemory) << offsets_.values[i] << "   " << gains_.values[i]
                       << "   At Address:  " << address << endl;
      if (!written) return false;
    }
  }
  // Compares only after the last write, so an entry that a later write disturbed is caught too.
  // Entries that were left out above are not compared.
  for (int i = 0; i < offsets_.size(); ++i) {
    if (IsCoefficientWritten(i) && !memory.Holds(offsets_.AddressOf(i), {word(i)})) return false;
  }
  return true;
}

// One reading is the mean of 100 queries. MeasureChannels does not use the rate, hence the 0.
voxLudremACal::voxLudremACal(voxNetBoard* board, DQDelay* delay)
    : voxNetBoardCal(board, delay,
                     {.offset_count = 64,
                      .gain_count = 64,
                      .samples = 100,
                      .rate = 0,
                      .channels = 16,
                      .nominal_references = kBipolarReferences,
                      .cal_time_address = 0x1E0,
                      .closing_source = -1}) {}

int voxLudremACal::CalibrateGain(int range) {
  return FitBothReferences(range, [&](float volts) { return VoltsToCounts(range, volts); });
}
