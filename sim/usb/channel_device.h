#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "device_interface/converters.h"
#include "sim/usb/device.h"

namespace sim {

// The screw terminals of a device whose inputs the technician wires to ground or to its CAL output.
struct Terminals {
  static constexpr double kFloatingVolts = 0.05;

  // Ground wins where an input is wired to both.
  double VoltsAt(const Bench& bench, int input, double cal_volts) const {
    const Pin& pin = inputs.at(input);
    if (input == loose_input) return kFloatingVolts;
    const auto wired_to = [&](const Pin& other) { return bench.Connected(pin, other); };
    if (std::ranges::any_of(grounds, wired_to)) return 0;
    return wired_to(cal) ? cal_volts : kFloatingVolts;
  }

  std::vector<Pin> inputs = {};  // None on a device that needs no wiring.
  std::vector<Pin> grounds = {};
  Pin cal = {};
  std::optional<int> loose_input = {};
};

// An input that keeps its mode, and counts how often it is told of new coefficients. Setting the
// mode is a request to the device, which may not answer: then the mode stays as it was. Without
// `reports_mode` the device library cannot tell the mode, and reads it as -1.
struct ModalInput : dqAI {
  using dqAI::dqAI;

  unsigned GetSingleEnded() const override {
    if (failing_mode_reads > 0) {
      --failing_mode_reads;
      return kNoMode;
    }
    return reports_mode ? single_ended : kNoMode;
  }
  int SetSingleEnded(unsigned mode) override {
    if (call_fails()) return dq::kErrNotResponding;
    single_ended = mode;
    return dq::kNoError;
  }
  void ReloadCalCoefficients() override { ++reloads; }

  unsigned single_ended = 1;
  bool reports_mode = true;
  mutable int failing_mode_reads = 0;  // The next reads of the mode fail, and give -1.
  int reloads = 0;
  std::function<bool()> call_fails = [] { return false; };  // Asked once for each request.
};

// What the Hobrin, Ethernet and older USB devices share: a calibration source, and the true
// voltages of its references in memory.
template <class DeviceClass>
class ChannelDevice : public Device<DeviceClass> {
 public:
  int FirmwareVersion(int /*processor*/) const override { return firmware; }

  const dqErrResult& SetConfig(int info_type, int device, int item, int value) override {
    if (info_type != dq::kBoardInfo || device != 0 || item != dq::kItemCalSource) {
      return this->Fail(dq::kErrUnknownItem);
    }
    if (this->CallFails() || value == refused_source) return this->Fail(dq::kErrNotResponding);
    sources.push_back(value);
    return this->Succeed();
  }

  bool Inject(Fault fault) override {
    if (fault == Fault::kErasedReferences) {
      this->memory.Erase(reference_address_, sizeof(float) * references_.size());
    } else if (fault == Fault::kLooseWire && !terminals.inputs.empty()) {
      terminals.loose_input = least_checked_input_;
    } else {
      return DeviceCore::Inject(fault);
    }
    return true;
  }

  bool MisstateReferences(double ratio) override {
    for (std::size_t i = 0; i < references_.size(); ++i) {
      const int address = reference_address_ + static_cast<int>(sizeof(float) * i);
      this->memory.PutFloat(address, static_cast<float>(this->memory.Float(address) * ratio));
    }
    return !references_.empty();
  }

  std::vector<std::vector<unsigned>> StoredReferences() const override {
    return FloatsAt(reference_address_, references_.size());
  }

  ModalInput& input() const { return static_cast<ModalInput&>(*this->AI()); }
  // Gives the device an input of its own kind.
  void FitModalInput(unsigned bits, unsigned channels) {
    this->channels_ = static_cast<int>(channels);
    this->template FitAI<ModalInput>(bits, channels).call_fails = [this] {
      return this->CallFails();
    };
  }

  // Numbers the screw terminals, which are then all that the bench can wire.
  void SetTerminals(Terminals numbered, const std::map<std::string, Pin>& labels = {}) {
    terminals = std::move(numbered);
    std::set<Pin>& pins = this->bench().pins;
    pins = {terminals.inputs.begin(), terminals.inputs.end()};
    pins.insert(terminals.grounds.begin(), terminals.grounds.end());
    pins.insert(terminals.cal);
    this->bench().labels = labels;
  }

  int firmware = 0x102;
  Terminals terminals;
  std::vector<int> sources;  // Every value that the source was set to.
  std::optional<int> refused_source;

 protected:
  using Device<DeviceClass>::Device;

  int source() const { return sources.empty() ? 0 : sources.back(); }
  double TrueReference(int index) const { return references_.at(index).actual; }
  // What the device library takes a reference to be: its stored voltage, unless that is
  // implausible.
  double BelievedReference(int index) const {
    const double stored = this->memory.Float(reference_address_ + sizeof(float) * index);
    const double nominal = references_.at(index).nominal;
    return std::abs(stored - nominal) < 0.1 ? stored : nominal;
  }

  // Each reference is off by up to `tolerance` of its voltage, and was measured at the factory.
  void FitReferences(int address, std::span<const double> nominal_volts, double tolerance) {
    reference_address_ = address;
    for (const double nominal : nominal_volts) {
      const float actual = nominal * (1 + this->random().Error(tolerance / 4, tolerance));
      this->memory.PutFloat(address + sizeof actual * references_.size(), actual);
      references_.push_back({nominal, actual});
    }
  }

  // Where Fault::kLooseWire strikes: on a wire whose loss is the hardest to notice.
  int least_checked_input_ = 0;

 private:
  struct Reference {
    double nominal;
    double actual;
  };

  int reference_address_ = 0;
  std::vector<Reference> references_;
};

}  // namespace sim
