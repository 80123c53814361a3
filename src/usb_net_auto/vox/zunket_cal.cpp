#include "usb_net_auto/vox/zunket_cal.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <utility>

#include "device_interface/log_stream.h"
#include "framework/result_texts.h"
#include "usb_net_auto/common/counts.h"
#include "usb_net_auto/common/step_results.h"

namespace {

// In the order of the devices' tables.
constexpr int kRanges[] = {dq::kBip10Volts, dq::kBip5Volts, dq::kBip2Volts, dq::kBip1Volts};
constexpr int kRangeCount = std::size(kRanges);

// References nearer to zero than this part of a range's limits say too little about its gain.
constexpr double kInnerPart = 0.35;

// kRangeCount for a range that the devices do not have.
int IndexOf(int range) { return static_cast<int>(std::ranges::find(kRanges, range) - kRanges); }

bool IsNan(float value) { return std::isnan(value); }

// The ZunketA's references in ascending order, as the factory makes them. A sound device holds each
// well within 0.1 V of its own; one further off has been misread or misstated, and would set every
// target of its ranges wrong.
constexpr float kZunketANominalVolts[] = {-5, -2.5, -1.25, -0.625, 0, 0.625, 1.25, 2.5, 5};
constexpr float kZunketATolerance = 0.1F;

bool ArePlausible(std::span<const float> sorted) {
  if (sorted.size() != std::size(kZunketANominalVolts)) return false;
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    const float nominal = kZunketANominalVolts[k];
    if (sorted[k] > nominal - kZunketATolerance && sorted[k] < nominal + kZunketATolerance) {
      continue;
    }
    lout(kLogFailure) << "Reference Values: " << sorted[k] << " lies 0.1 V or more from " << nominal
                      << endl;
    return false;
  }
  return true;
}

}  // namespace

ZunketCal::ZunketCal(UsbDevice device, DQDelay* delay) : voxUSBBoardCal(std::move(device), delay) {
  CalTimeAddr = this->device().cal_time_address;
  BuildRangeList();
}

void ZunketCal::BuildRangeList() { Ranges.assign(std::begin(kRanges), std::end(kRanges)); }

void ZunketCal::BuildStepList() {
  for (const std::int32_t range : Ranges) {
    for (std::int32_t channel = 0; std::cmp_less(channel, Channels); ++channel) {
      AddStep({range, channel});
    }
  }
}

int ZunketCal::CalibrateStep(int step) {
  if (reference_failure_ != kCalOk) return reference_failure_;
  return voxUSBBoardCal::CalibrateStep(step);
}

std::optional<std::vector<float>> ZunketCal::StoredVRefs() {
  std::vector<float> volts(VRefCount());
  if (Memory().ReadAll(VRefAddr, std::span(volts))) return volts;
  lout(kLogFailure) << "Reference Values: read error " << Board->Err().ErrNo() << endl;
  RefuseReferences(kEepromReadFailed);
  return std::nullopt;
}

int ZunketCal::RefuseReferences(int reason) {
  reference_failure_ = reason;
  VRefTable.clear();
  return 0;
}

int ZunketCal::FillVRefTable(const std::vector<VRefEntry>& references, const VRefEntry& ground,
                             double reach, double inner) {
  lout(kLogMemory) << "Reference Values: " << endl;
  for (const std::int32_t range : Ranges) {
    lout(kLogStep) << mark << endl;
    lout(kLogStep) << "Range: " << AIRange::RangeText(range) << endl;
    // In single precision like the references, so that one stored at a bound is kept.
    const auto low = [range](double part) -> float { return part * AIRange::MinVolts(range); };
    const auto high = [range](double part) -> float { return part * AIRange::MaxVolts(range); };

    std::vector<VRefEntry> list;
    for (const VRefEntry& entry : references) {
      // An erased value passes both tests, so that it fails the run rather than going unnoticed.
      if (entry.Volts < low(reach) || entry.Volts > high(reach)) continue;
      if (entry.Volts > low(inner) && entry.Volts < high(inner)) continue;
      lout(kLogMemory) << "   " << entry.Volts << endl;
      list.push_back(entry);
    }
    list.push_back(ground);
    VRefTable[range] = std::move(list);
  }
  return static_cast<int>(Ranges.size());
}

voxZunketACal::voxZunketACal(UsbDevice device, DQDelay* delay)
    : ZunketCal(std::move(device), delay) {
  Samples = 4096;
  Rate = 12288;
  VRefCountValue = 9;
  VRefAddr = 0x80;
}

int voxZunketACal::ReadVRefs() {
  constexpr std::uint16_t kReferenceMode = 0;
  constexpr float kNearGroundVolts = 0.1F;
  constexpr double kReach = 0.85;

  lout(kLogEntry) << mark << endl;
  const TabIt scope(device().Scope("ZunketACal::ReadVRefs()"));
  std::optional<std::vector<float>> read = StoredVRefs();
  if (!read) return 0;
  std::vector<float> stored = std::move(*read);
  // An erased value keeps the order, and fails the run as a reading.
  if (std::ranges::none_of(stored, IsNan)) {
    std::ranges::sort(stored);
    if (!ArePlausible(stored)) return RefuseReferences(kImplausibleReference);
  }

  std::vector<VRefEntry> references;
  VRefEntry ground{0, device().is_vox ? kGroundMode : kReferenceMode, 0};
  for (const float volts : stored) {
    references.push_back({static_cast<std::uint16_t>(VRefSelector(volts)), kReferenceMode, volts});
    if (std::abs(volts) < kNearGroundVolts) ground = references.back();
  }
  return FillVRefTable(references, ground, kReach, kInnerPart);
}

int voxZunketACal::VRefSelector(float volts) const {
  // Bit 3 of a selector inverts the reference.
  static constexpr struct {
    float above;
    int selector;
  } kSelectors[] = {{4, 4}, {2, 3}, {1, 2}, {0.5, 1}, {-0.5, 0}, {-1, 9}, {-2, 10}, {-4, 11}};
  constexpr int kLowestReference = 12;

  for (const auto& [above, selector] : kSelectors) {
    if (volts > above) return selector;
  }
  return kLowestReference;
}

std::int32_t voxZunketACal::VoltsToCounts(int range, float volts) const {
  return Bits.VoltsToCountsRounded(range, volts);
}

int voxZunketACal::StoreCorrection(int channel, int range, float slope, float offset) {
  constexpr int kTableChannels = 16;
  const std::vector<VRefEntry>& references = VRefTable[range];
  if (channel < 0 || channel >= kTableChannels || references.empty()) return kEepromWriteFailed;
  // The device takes the second word for the reading at a reference below 0 V. A range that
  // reaches its store has one behind the window of ReadVRefs; a table without, whose first entry
  // would be a positive one or ground, must still store nothing.
  if (references.size() < 2 || !(references.front().Volts < 0)) {
    lout(kLogFailure) << "No reference below 0 V on " << AIRange::RangeText(range) << endl;
    return kNoNegativeReference;
  }

  const Line line{slope, offset};
  const double at_ground = line.ReadingAt(VoltsToCounts(range, references.back().Volts));
  const double at_lowest = line.ReadingAt(VoltsToCounts(range, references.front().Volts));
  if (!std::isfinite(at_ground) || !std::isfinite(at_lowest)) return kNoUsableReading;

  const auto record = DeviceMemory::Pack({LowWord(at_ground), LowWord(at_lowest)});
  const int address = CoefAddr + (IndexOf(range) * kTableChannels + channel) * std::ssize(record);
  const bool held = Memory().WriteBytes(address, record) && Memory().HoldsBytes(address, record);
  return held ? kCalOk : kEepromWriteFailed;
}

voxZunketBCal::voxZunketBCal(UsbDevice device, DQDelay* delay)
    : ZunketCal(std::move(device), delay) {
  Samples = 8192;
  Rate = 250000;
  VRefCountValue = 8;
  VRefAddr = 0;
}

std::uint8_t voxZunketBCal::GainIndex(int range) {
  const int index = IndexOf(range);
  return index < kRangeCount ? index : 0;
}

int voxZunketBCal::ReadVRefs() {
  constexpr double kReach = 1.005;  // A reference may be nominally at the range's limit.

  lout(kLogEntry) << mark << endl;
  const TabIt scope(device().Scope("ZunketBCal::ReadVRefs()"));
  const std::optional<std::vector<float>> stored = StoredVRefs();
  if (!stored) return 0;
  std::vector<VRefEntry> references;
  for (const float volts : *stored) {
    references.push_back({static_cast<std::uint16_t>(references.size()), kCalOutputMode, volts});
  }
  return FillVRefTable(references, {0, kGroundMode, 0}, kReach, kInnerPart * kReach);
}

int voxZunketBCal::StoreCorrection(int channel, int range, float slope, float offset) {
  constexpr int kTableChannels = 8;
  if (channel < 0 || channel >= kTableChannels || AI == nullptr) return kEepromWriteFailed;

  const auto record = DeviceMemory::Pack({slope, offset});
  const int address = device().coef_base_address() +
                      (channel * kRangeCount + GainIndex(range)) * std::ssize(record);
  const bool held = Memory().WriteBytes(address, record) && Memory().HoldsBytes(address, record);
  return held ? kCalOk : kEepromWriteFailed;
}
