/*
 * Simulates a four-channel, two-range input board at its memory-mapped registers, with hidden
 * errors that a calibration has to trim out. Writes to the bridge control word drive a two-wire
 * bus, whose finished transfers set the trims, ranges and calibration source, while 16-bit writes
 * set up and start a scan. The scan adds each channel's flaw and trims to the ideal level and
 * fills a FIFO, which is read in pairs once the busy time is over. WorstError goes by the codes in
 * the EEPROM instead of those now on the trims, but through the same error formula.
 */
#include "sim/glumar_g/glumar_g_board.h"

#include <algorithm>
#include <cmath>

#include "device_interface/converters.h"

namespace sim {
namespace {

constexpr std::uint32_t kBridge = 0xF400'0000;
constexpr std::uint32_t kBridgePorts = 0xE800;
constexpr std::uint32_t kMain = 0xF400'1000;
constexpr std::uint32_t kData = 0xF400'2000;

enum Address : std::uint32_t {
  kBridgeControl = kBridge + PlxControl::kOffset,
  kStatus = kMain,
  kADControl = kMain + 0x10,
  kChannelControl = kMain + 0x12,
  kCountLow = kMain + 0x1E,
  kCountHigh = kMain + 0x20,
  kStart = kMain + 0x22,
  kFifoClear = kMain + 0x2A,
  kFifo = kData + 0x200,
};

constexpr std::uint16_t kBusy = 0x0004;
constexpr std::uint16_t kScanEnable = 0x8000;
constexpr std::uint16_t kGateOpen = 0x0040;
constexpr std::uint32_t kFifoSamples = 0x8000;
constexpr std::chrono::microseconds kSampleTime{5};

constexpr std::uint8_t kTrimDacs[] = {0x18, 0x1A};
constexpr std::uint8_t kCalControl = 0x40;
constexpr std::uint8_t kCalEnable = 0x40;
constexpr unsigned kDacsPerChip = 4;
constexpr unsigned kDacMode = 0xF000;
constexpr unsigned kDacRunning = 0x2000;  // Neither cleared nor powered down.

constexpr unsigned kFirstReferenceWord = 48;
constexpr unsigned kFirstCodeWord = 78;

constexpr Span kSpans[] = {{-5, 5}, {-1, 1}};
constexpr double kNominalReferences[] = {4.375, 0.625};
constexpr double kHalfScale = 2048;
// A double, so that an unsigned code below mid-scale gives a negative difference instead of
// wrapping.
constexpr double kMidCode = 512;
constexpr std::uint16_t kMidWord = kMidCode;
constexpr double kOffsetPerCode = 0.2;  // Counts.
constexpr double kGainPerCode = 0.1;    // Counts at the top of the range.

// The gain's word, with the offset's right after it. Channel 3 on range 1 has 78 + 12 + 2 = 92,
// and so 93, the last of the 16 words.
unsigned GainWord(int channel, int range) { return kFirstCodeWord + 4 * channel + 2 * range; }

}  // namespace

// The order of the draws decides which board a seed gives, so a draw added or moved changes those
// after it. The converter takes the first, which needs random_ to be declared before converter_.
// Limit can be called here because it uses constants alone.
GlumarGBoard::GlumarGBoard(const std::string& name, int board_type, std::uint32_t seed)
    : dqPCIBoardPLXMemMapped(board_type, {kBridge, kBridgePorts, kMain, kData}),
      random_(seed),
      converter_(12, random_.Next()),
      node_(name, *this) {
  FitAI(12, kChannels);
  // Any two offsets lie apart by twice the limit, so that no channel's or range's codes take out
  // another's.
  const std::vector<double> offsets =
      random_.ErrorsApart(kChannels * kRanges, 5, 30, 2 * Limit(Section::kInput));
  for (int range = 0; range < kRanges; ++range) {
    references_[range] = kNominalReferences[range] * (1 + random_.Error(0.003, 0.006));
    eeprom().SetFloat(kFirstReferenceWord + 2 * range, static_cast<float>(references_[range]));
    for (int channel = 0; channel < kChannels; ++channel) {
      flaw(channel, range) = {offsets[range * kChannels + channel], random_.Error(5, 20)};
      eeprom().SetWord(GainWord(channel, range), kMidCode);
      eeprom().SetWord(GainWord(channel, range) + 1, kMidCode);
    }
  }
}

// A record holds the gain's code and then the offset's.
std::vector<StoredRecord> GlumarGBoard::StoredRecords(Section /*section*/) const {
  std::vector<StoredRecord> records;
  for (int channel = 0; channel < kChannels; ++channel) {
    for (int range = 0; range < kRanges; ++range) {
      records.push_back(
          StoredWords(channel, range, 2 * GainWord(channel, range), {kMidWord, kMidWord}));
    }
  }
  return records;
}

void GlumarGBoard::WhilePluggedIn(const std::function<void()>& work) {
  // It needs a name to live until the work has returned; a temporary would be gone before the work
  // began.
  const sys::Installed<sys::MappedMemory> memory(*this);
  work();
}

void GlumarGBoard::Store32(std::uint32_t address, std::uint32_t value) {
  if (address != kBridgeControl) return;
  // This comes first because the bus lines are then driven from the bridge's new state.
  bridge_.Write(value);
  // A set bit pulls its line low.
  if (const auto transfer = bus_.Drive(!bridge_.user_output(), !bridge_.data_to_eeprom())) {
    Receive(*transfer);
  }
}

void GlumarGBoard::Receive(const TwoWireBus::Transfer& transfer) {
  if (bus_probe) bus_probe(transfer);
  if (transfer.size() == 2 && transfer[0] == kCalControl) registers_.cal_control = transfer[1];
  if (transfer.size() != 4) return;

  const unsigned word = transfer[2] << 8 | transfer[3];
  for (unsigned dac = 0; dac < registers_.trims.size(); ++dac) {
    // The second byte is a mask, so one transfer can set several of a chip's four trims. Address
    // 0x1A with mask 0x04 reaches trim 4 + 2 = 6, the offset of channel 3.
    if (transfer[0] == kTrimDacs[dac / kDacsPerChip] && (transfer[1] >> dac % kDacsPerChip & 1)) {
      // The top four bits are the mode, and the two lowest are dropped from the code: 0x2800 is
      // running at 0x800 >> 2 = 512. In any other mode the trim stands at 0.
      registers_.trims[dac] = (word & kDacMode) == kDacRunning ? (word & ~kDacMode) >> 2 : 0;
    }
  }
}

void GlumarGBoard::Store16(std::uint32_t address, std::uint16_t value) {
  switch (address) {
    case kADControl:
      registers_.ad_control = value;
      break;
    case kChannelControl:
      registers_.channel_control = value;
      break;
    case kCountLow:
      // Each half keeps the other, so the two can be written in either order.
      registers_.last_sample = (registers_.last_sample & 0xFFFF0000) | value;
      break;
    case kCountHigh:
      registers_.last_sample = (registers_.last_sample & 0xFFFF) | std::uint32_t{value} << 16;
      break;
    case kStart:
      if ((registers_.ad_control & kScanEnable) && (registers_.channel_control & kGateOpen)) Scan();
      break;
    case kFifoClear:
      registers_.fifo.clear();
      break;
  }
}

std::uint16_t GlumarGBoard::Load16(std::uint32_t address) {
  if (address != kStatus) return MappedMemory::Load16(address);
  return scan_.Busy() ? kBusy : 0;
}

// The samples can be had once the scan has ended. Without any, the FIFO reads all ones.
std::uint32_t GlumarGBoard::Load32(std::uint32_t address) {
  if (address == kBridgeControl) return bridge_.Read();
  std::deque<std::uint16_t>& fifo = registers_.fifo;
  // Samples leave only in pairs, so an odd last one stays until another scan adds to it or the
  // FIFO is cleared.
  if (address != kFifo || scan_.Busy() || fifo.size() < 2) return MappedMemory::Load32(address);
  const std::uint32_t pair = std::uint32_t{fifo[1]} << 16 | fifo[0];
  fifo.pop_front();
  fifo.pop_front();
  return pair;
}

// The levels are worked out once, so trims or ranges changed during the busy time do not affect
// this scan. Its samples go in behind any still unread.
void GlumarGBoard::Scan() {
  const int first = registers_.channel_control >> 8 & 3;
  const int last = registers_.channel_control >> 10 & 3;
  // The register holds one less than the count. Limiting it before adding 1 keeps 0xFFFFFFFF from
  // wrapping to no samples.
  const std::uint32_t samples = std::min(registers_.last_sample, kFifoSamples - 1) + 1;
  std::vector<double> levels;
  // If the last channel is below the first, only the first is scanned.
  for (int channel = first; channel <= std::max(first, last); ++channel) {
    const int range = (registers_.cal_control >> channel & 1) != 0 ? 0 : 1;
    const double ideal = converter_.Ideal(SourceVolts(), kSpans[range]);
    const Codes codes{registers_.trims[2 * channel], registers_.trims[2 * channel + 1]};
    // The place runs from -1 to 1 across the range: an ideal level of 3840 gives 3840 / 2048 - 1 =
    // 0.875.
    levels.push_back(ideal + InputError(channel, range, codes, ideal / kHalfScale - 1));
  }
  for (std::uint32_t i = 0; i < samples; ++i) {
    registers_.fifo.push_back(converter_.Convert(levels[i % levels.size()]));
  }
  scan_.Start(samples * kSampleTime);
}

// An input that is not switched to the calibration source is open, and drifts.
double GlumarGBoard::SourceVolts() const {
  constexpr double kOpenInput = 0.3;
  if ((registers_.cal_control & kCalEnable) == 0) return kOpenInput;
  // These are the true voltages, not the stored ones, so a misstated or erased EEPROM does not
  // change what the converter sees.
  const double sources[] = {kOpenInput, references_[0], references_[1], 0};
  return sources[registers_.cal_control >> 4 & 3];
}

// The offset counts alike everywhere, and the gain in proportion to the place. An offset flaw of
// 12.4 is cancelled by code 450, as (450 - 512) * 0.2 = -12.4; a gain flaw of 8 shows as 5 counts
// at 0.625.
double GlumarGBoard::InputError(int channel, int range, Codes codes, double place) const {
  const Flaw& flaw = flaws_[channel][range];
  return flaw.offset + (codes.offset - kMidCode) * kOffsetPerCode +
         (flaw.gain + (codes.gain - kMidCode) * kGainPerCode) * place;
}

// The device library loads a range's stored codes when it selects that range.
double GlumarGBoard::WorstError(Section /*section*/) const {
  const auto code = [&](unsigned word) { return bridge_.eeprom().word(word) & 0x3FFu; };
  double worst = 0;
  for (int channel = 0; channel < kChannels; ++channel) {
    for (int range = 0; range < kRanges; ++range) {
      const Codes codes{code(GainWord(channel, range) + 1), code(GainWord(channel, range))};
      // The error is linear in the place, so its largest size is at one of the ends.
      for (const double end : {-1, 1}) {
        worst = std::max(worst, std::abs(InputError(channel, range, codes, end)));
      }
    }
  }
  return worst;
}

// Each trim is left within its window and a step, and the gain's target is rounded to a whole
// count. The lower reference stands at 0.625 of its range, so the error there, and that of the
// offset beneath it, have grown by 1.6 at the far end, where the offset's adds once more.
double GlumarGBoard::Limit(Section /*section*/) const {
  constexpr double kPlace = kNominalReferences[1] / kSpans[1].high;
  constexpr double kAtZero = 0.25 + kOffsetPerCode;
  constexpr double kAtReference = 0.125 + kGainPerCode * kPlace + 0.5;
  // That is 0.45 + (0.45 + 0.6875) / 0.625 = 2.27 counts.
  return kAtZero + (kAtZero + kAtReference) / kPlace;
}

void GlumarGBoard::PowerCycle() {
  bridge_.PowerCycle();
  bus_ = {};
  // The trims go to 0, not to mid-scale, which moves each offset by -102.4 counts until codes are
  // loaded again.
  registers_ = {};
  scan_.Stop();
}

bool GlumarGBoard::MisstateReferences(double ratio) {
  for (unsigned range = 0; range < kRanges; ++range) {
    const unsigned word = kFirstReferenceWord + 2 * range;
    // Only the stored value changes, while the source keeps its true voltage. A second call
    // multiplies the first one's result.
    eeprom().SetFloat(word, static_cast<float>(eeprom().FloatAt(word) * ratio));
  }
  return true;
}

std::vector<std::vector<unsigned>> GlumarGBoard::StoredReferences() const {
  std::vector<std::vector<unsigned>> references;
  for (unsigned range = 0; range < kRanges; ++range) {
    const unsigned word = kFirstReferenceWord + 2 * range;
    references.push_back({word, word + 1});
  }
  return references;
}

bool GlumarGBoard::Inject(Fault fault) {
  switch (fault) {
    case Fault::kDeadConverter:
      converter_.Kill();
      return true;
    case Fault::kStuckBusy:
      scan_.Stick();
      return true;
    case Fault::kTrimOutOfReach:
      // This is 61.44 counts, and the trim takes out at most 51.2, at code 0.
      flaw(2, 1).gain = 1.2 * kMidCode * kGainPerCode;
      return true;
    case Fault::kErasedReferences:
      // Both words of each float become all ones, which reads as not a number.
      for (unsigned i = 0; i < 2 * kRanges; ++i) eeprom().SetWord(kFirstReferenceWord + i, 0xFFFF);
      return true;
    case Fault::kWriteProtected:
      eeprom().WriteProtect();
      return true;
    default:
      return false;
  }
}

}  // namespace sim
