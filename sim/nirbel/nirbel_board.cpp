/*
 * Simulates a board of analog outputs and answers the meter with the level that an output's code
 * and its trims produce together. AOut stores the code, while register accesses that reach the bus
 * end in Out16 and In16. Setting a trim takes two writes, the select register first and the data
 * after it, with `selected_` kept in between. OutputError turns the distance of an offset and a
 * gain trim from their right values into counts, and both Measure and WorstError build on it.
 */
#include "sim/nirbel/nirbel_board.h"

#include <algorithm>
#include <cmath>

#include "device_interface/converters.h"
#include "platform/system/text.h"
#include "sim/random.h"

namespace sim {
namespace {

constexpr int kBoardType = 0x90;
constexpr std::uint32_t kRegisters = 0xD400;
constexpr std::uint32_t kReadBack = kRegisters + 4;
constexpr std::uint32_t kSelect = kRegisters + 8;
constexpr std::uint32_t kTrimData = kRegisters + 0xA;

constexpr double kCounts = 0x10000;
constexpr double kMidScale = kCounts / 2;
constexpr double kSpan = 20;  // Volts or milliamps.
// Offset first, then gain. OutputError and StoredRegions index `trims_` by this order.
constexpr double kNominalTrims[] = {0x8000, 0xFCE8};
constexpr double kCountsPerTrimStep = 0.25;  // For the gain trim, at the top of the range.

constexpr int kGroundPin = 19;
int OutputPin(int channel) { return 21 + 2 * channel; }

}  // namespace

NirbelBoard::NirbelBoard(const std::string& name, int voltage_outputs, int current_outputs,
                         std::uint32_t seed)
    : dqPCIBoard(kBoardType, {0, 0, kRegisters}),
      voltage_outputs_(voltage_outputs),
      first_command_(current_outputs != 0 ? 0x20 : 0x10),
      node_(name, *this) {
  // All draws come from this one generator, so an added or moved draw changes the codes and trims
  // after it for a given seed.
  Random random(seed);
  const int outputs = voltage_outputs + current_outputs;
  FitAO(16, outputs);
  connector_.AddPin(801, kGroundPin, "AGND");
  bench().pins.insert(std::to_string(kGroundPin));
  for (int channel = 0; channel < outputs; ++channel) {
    bench().pins.insert(std::to_string(OutputPin(channel)));
    // These codes keep an output away from zero at the start: -8.75 to -1.25 V, or 1.25 to 8.75
    // mA.
    codes.push_back(static_cast<std::uint16_t>(random.Uniform(0x1000, 0x7000)));
    connector_.AddPin(400 + channel, OutputPin(channel),
                      sys::Format("%cOUT%d", IsCurrentOutput(channel) ? 'I' : 'V', channel));
  }
  node_.TestConnector() = &connector_;

  // The voltage pair is made even if there are no voltage outputs, which keeps the current pair at
  // indices 2 and 3.
  for (int type = 0; type < (current_outputs != 0 ? 2 : 1); ++type) {
    for (const double nominal : kNominalTrims) {
      const double right = nominal + random.Uniform(-50, 50);
      // The register holds whole steps while the right value keeps its fraction, so the best
      // setting can still be half a step, or 0.125 counts, off.
      trims_.push_back({static_cast<std::uint16_t>(right + random.Error(25, 50)), right});
    }
  }
}

void NirbelBoard::WhilePluggedIn(const std::function<void()>& work) {
  const sys::Installed<sys::Ports> ports(*this);
  work();
}

const dqErrResult& NirbelBoard::AOut(int channel, int range, std::uint16_t code) {
  // Logged ahead of the checks, so `writes` also holds the calls that are refused; `codes` changes
  // only after all checks pass.
  writes.push_back(sys::Format("out %d (%d)=0x%X", channel, range, code));
  if (CallFails()) return Fail(dq::kErrNotResponding);
  if (channel < 0 || channel >= std::ssize(codes)) return Fail(dq::kErrBadChannel);
  if (range != (IsCurrentOutput(channel) ? dq::k0To20Milliamps : dq::kBip10Volts)) {
    return Fail(dq::kErrBadRange);
  }
  codes[channel] = code;
  return Succeed();
}

const dqErrResult& NirbelBoard::Houtw(std::uint32_t port, std::uint16_t value) {
  if (CallFails()) return Fail(dq::kErrNotResponding);
  dqPCIBoard::Houtw(port, value);
  return Succeed();
}

std::uint16_t NirbelBoard::Hinw(std::uint32_t port) {
  if (CallFails()) {
    Fail(dq::kErrNotResponding);
    // A register may hold 0xFFFF as well, so only the error result tells a failed read from a good
    // one.
    return 0xFFFF;
  }
  const std::uint16_t value = dqPCIBoard::Hinw(port);
  Succeed();
  return value;
}

void NirbelBoard::Out16(std::uint32_t port, std::uint16_t value) {
  writes.push_back(sys::Format("reg %X=0x%X", port - kRegisters, value));
  if (port == kSelect) selected_ = value;
  // Data is dropped unless a trim is selected. The selection stays, so further data goes to the
  // same trim.
  if (port == kTrimData && SelectedTrim() != nullptr && !trims_deaf) SelectedTrim()->value = value;
}

std::uint16_t NirbelBoard::In16(std::uint32_t port) {
  if (port == kReadBack && selected_ < codes.size()) return codes[selected_];
  if (port == kReadBack && SelectedTrim() != nullptr) return SelectedTrim()->value;
  return Ports::In16(port);
}

NirbelBoard::Trim* NirbelBoard::SelectedTrim() {
  // Commands start at 0x20 with current outputs and at 0x10 without: 0x23 is then the current
  // gain, and 0x11 the voltage gain of a board without current outputs. The signed index turns
  // lower selections, such as output numbers, into null.
  const int index = selected_ - first_command_;
  return index >= 0 && index < std::ssize(trims_) ? &trims_[index] : nullptr;
}

// The gain turns about 0 V or 0 mA.
double NirbelBoard::OutputError(int channel, double code) const {
  const bool current = IsCurrentOutput(channel);
  const Trim& offset = trims_[current ? 2 : 0];
  const Trim& gain = trims_[current ? 3 : 1];
  // Runs from -1 at code 0 to just under 1 at the top for voltage, and from 0 to just under 1 for
  // current. A gain trim 40 steps high thus moves a voltage output by -10 counts at code 0 and by
  // nearly +10 at the top.
  const double lever = current ? code / kCounts : code / kMidScale - 1;
  return (offset.value - offset.right_value + (gain.value - gain.right_value) * lever) *
         kCountsPerTrimStep;
}

std::optional<double> NirbelBoard::Measure(Unit unit, const Pin& plus, const Pin& minus) {
  if (minus != std::to_string(kGroundPin)) return std::nullopt;
  for (int channel = 0; channel < std::ssize(codes); ++channel) {
    const bool current = IsCurrentOutput(channel);
    if (plus != std::to_string(OutputPin(channel)) || current != (unit == Unit::kMilliamps)) {
      continue;
    }
    const double level = codes[channel] + OutputError(channel, codes[channel]);
    // Without trim error, code 0x4000 reads (16384 - 32768) * 20 / 65536 = -5 V on a voltage
    // output and 5 mA on a current output.
    return (level - (current ? 0 : kMidScale)) * kSpan / kCounts;
  }
  return std::nullopt;
}

double NirbelBoard::WorstError(Section /*section*/) const {
  double worst = 0;
  for (int channel = 0; channel < std::ssize(codes); ++channel) {
    // The error is linear in the code, so its largest size is at one of the two ends, whatever the
    // outputs hold now.
    for (const double code : {0.0, kCounts - 1}) {
      worst = std::max(worst, std::abs(OutputError(channel, code)));
    }
  }
  return worst;
}

// The top code, a count short of 10 V, is trimmed to 10 V. That count shows at -10 V too, together
// with twice the half step left in the offset and the half step left in the gain.
double NirbelBoard::Limit(Section /*section*/) const { return 1 + 1.5 * kCountsPerTrimStep; }

std::vector<std::uint8_t> NirbelBoard::Stored() const {
  std::vector<std::uint8_t> bytes;
  for (const Trim& trim : trims_) {
    bytes.push_back(trim.value & 0xFF);
    bytes.push_back(trim.value >> 8);
  }
  return bytes;
}

std::vector<StoredRegion> NirbelBoard::StoredRegions() const {
  std::vector<StoredRegion> regions;
  for (unsigned i = 0; i < trims_.size(); ++i) {
    const std::string name =
        sys::Format("The %s trim of the %s outputs", i % 2 == 0 ? "offset" : "gain",
                    i < 2 ? "voltage" : "current");
    // Offsets must follow the layout of Stored, two bytes to a trim: trim 3 lies at bytes 6 and 7.
    regions.push_back({2 * i, 2, {name}});
  }
  return regions;
}

bool NirbelBoard::Inject(Fault fault) {
  if (fault != Fault::kTrimOutOfReach) return false;
  // Moves the last gain trim's right value and leaves its register alone, which shifts the error
  // at the top code by about 300 * 0.25 = 75 counts.
  trims_.back().right_value += 300;
  return true;
}

}  // namespace sim
