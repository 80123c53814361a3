#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/board.h"
#include "sim/random.h"

namespace sim {

// What a device's firmware is able to calibrate.
struct SelfCalModel {
  // How the temperature and voltage items act.
  enum class Items {
    kNone,      // The device is reached through its converter objects only.
    kOneCall,   // 0 to the temperature item calibrates those channels, and returns at the end.
    kPhases,    // 1 to either item starts a phase in the background; reading it gives the status.
    kPerRange,  // A range code to the voltage item, or 0 to an output's item, calibrates that.
  };

  Items items = Items::kNone;
  bool temperature = false;
  std::vector<int> ranges = {};
  int outputs = 0;
  int temperature_steps = 0;  // Of the phases.
  int voltage_steps = 0;
};

// A device that calibrates itself.
//
// Its temperature channels, each input range and each output have a hidden error. Asked to
// calibrate one, the firmware measures the error and stores a correction; the others stay wrong.
// It notices every fault that it can have, and reports it in its own error number or status word.
class SelfCalBoard : public Board {
 public:
  SelfCalBoard(SelfCalModel model, std::uint32_t seed);

  // The device library's operations. Each returns an error number.
  int WriteItem(int device, int item, int value);
  int ReadItem(int item, int& value);
  int CalibrateInput(int range);
  int CalibrateOutput(int channel);

  double WorstError(Section section) const override;
  double Limit(Section section) const override;
  void PowerCycle() override { phase_.reset(); }
  // Ends with the firmware's corrections, one 16-bit word for each.
  std::vector<std::uint8_t> Stored() const override;
  // A range's record holds its correction; the temperature channels' is of range -1.
  std::vector<StoredRecord> StoredRecords(Section section) const override;
  void Restore(const std::vector<std::uint8_t>& bytes) override;
  bool Inject(Fault fault) override;

  // For tests. Every request so far: "242=0" and "299[1]=0" for items, "AI(-1)" and "AO(0)".
  std::vector<std::string> requests;
  // Requests to refuse, each with its error number.
  std::map<std::string, int> refusals;
  // Status words for an item to give in place of its own. The last one repeats for ever.
  std::map<int, std::deque<int>> status_script;

 private:
  enum class Circuit { kTemperature, kRange, kOutput };

  // Errors and corrections are in steps of the correction.
  struct Part {
    double residue() const { return error - correction; }

    Circuit circuit;
    int id;  // A range code or an output's channel.
    double error;
    std::int16_t correction = 0;
  };

  struct Phase {
    int item;
    std::chrono::nanoseconds started;
  };

  int Receive(const std::string& request);
  int WritePhaseItem(int item, int value);
  // Ends the running phase if its time is up, and renews its status word.
  void AdvancePhase();
  int RunToTheEnd(Circuit circuit, int id);
  int Correct(Circuit circuit, int id);
  bool MeasuresOutputsWithInput() const { return model_.items == SelfCalModel::Items::kPerRange; }

  SelfCalModel model_;
  Random random_;
  std::vector<Part> parts_;
  std::optional<Phase> phase_;
  std::map<int, int> status_;  // By item.
  bool stuck_ = false;
  int fault_error_ = 0;
};

}  // namespace sim
