#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tov_node/node.h"
#include "sim/bench.h"
#include "sim/converter.h"
#include "sim/read_fault.h"
#include "sim/write_log.h"

namespace sim {

// A part of a board that is calibrated by itself, numbered as the host numbers it.
enum class Section { kOutput = 0, kInput = 1, kTemperature = 2, kTemperatureVoltage = 3 };

// The faults that many kinds of board can have. A board offers others through its own members.
enum class Fault {
  kDeadConverter,     // Its readings do not follow the input.
  kStuckBusy,         // A conversion, a memory access or the device's own calibration never ends.
  kTrimOutOfReach,    // An error larger than the trims or the coefficients can take out.
  kErasedReferences,  // The stored reference values read as all ones.
  kWriteProtected,    // The calibration memory keeps what it holds.
  kLooseWire,         // A wire that the technician connects makes no contact.
  kRisingGain,        // A range reads high towards its ends, where the others read low.
};

// Where one range of one channel keeps its calibration in the board's memory, by the places of its
// bytes in `Board::Stored()`. Records that share a byte share that code.
struct StoredRecord {
  int channel;  // Or output. 0 where there is one.
  int range;    // As the board numbers its ranges; -1 where one record serves them all.
  std::vector<unsigned> bytes = {};
  // The first byte of each 16-bit word that holds a code, or the sign and exponent of a number.
  // None where the memory is of bytes.
  std::vector<unsigned> words = {};
  // What `bytes` hold with every code at mid-scale, or with the coefficients of a flawless input.
  std::vector<std::uint8_t> mid_scale = {};
  // From the first byte of a word to its second, where the memory is read at every other byte.
  unsigned word_stride = 1;
  // Where the board applied a record elsewhere before it was calibrated: what `bytes` held there.
  // Empty where that record lay at `bytes`.
  std::vector<std::uint8_t> before = {};
};

// A record of consecutive 16-bit codes, low byte first, that begins at byte `first` and holds
// `mid_scale` with every code at mid-scale.
inline StoredRecord StoredWords(int channel, int range, unsigned first,
                                const std::vector<std::uint16_t>& mid_scale) {
  StoredRecord record{.channel = channel, .range = range};
  for (const std::uint16_t word : mid_scale) {
    record.words.push_back(first);
    for (const int shift : {0, 8}) {
      record.bytes.push_back(first++);
      record.mid_scale.push_back(static_cast<std::uint8_t>(word >> shift));
    }
  }
  return record;
}

// A region of `Board::Stored()` that the library stores, or sets and puts back, as one: a memory, a
// trim, a setting. `names` are the words by which the library's messages name it: a run that fails
// and leaves it changed must say that it could not be stored or put back, in a line that names it.
// A byte in no region is named by no message.
struct StoredRegion {
  unsigned first;
  unsigned size;
  std::vector<std::string> names;
};

// Every byte of `stored` as one memory, which a failed store of the PCI engines and of the USB and
// network devices names "NvRAM".
inline StoredRegion CalibrationMemory(const std::vector<std::uint8_t>& stored,
                                      std::vector<std::string> names = {"NvRAM"}) {
  return {0, static_cast<unsigned>(stored.size()), std::move(names)};
}

// A simulated board, as the host, the technician and the judge see it. The library sees only its
// node and what lies behind that.
class Board {
 public:
  virtual ~Board() = default;

  // For the host.

  virtual tov_node::Node& node() = 0;
  // Does `work` with the board on the machine's buses.
  virtual void WhilePluggedIn(const std::function<void()>& work) { work(); }

  // For the technician.

  Bench& bench() { return bench_; }
  const Bench& bench() const { return bench_; }
  // Turns the node's pot with this index, clockwise for a positive number of steps. Returns the
  // steps taken, which are fewer at an end stop.
  virtual int TurnPot(unsigned /*index*/, int /*steps*/) { return 0; }
  // What a meter between two pins shows of the board's own levels. Nothing where the board puts no
  // level between them that it knows.
  virtual std::optional<double> Measure(Unit /*unit*/, const Pin& /*plus*/, const Pin& /*minus*/) {
    return std::nullopt;
  }
  // The code of the latest conversion of the converter that the pots are trimmed by, as a probe on
  // its outputs shows it, and how many codes it has. Nothing where there is none, or before it has
  // converted.
  struct Conversion {
    int code;
    int codes;
  };
  virtual std::optional<Conversion> LastConversion() const { return std::nullopt; }

  // For the judge.

  // The largest error anywhere in the section, from the hidden truth: in counts, or in degrees for
  // a temperature.
  virtual double WorstError(Section section) const = 0;
  virtual double Limit(Section section) const = 0;
  // Loses everything but what was stored.
  virtual void PowerCycle() {}
  // The contents of the calibration memory.
  virtual std::vector<std::uint8_t> Stored() const { return {}; }
  // Where each range of each channel that the section calibrates lies in `Stored()`.
  virtual std::vector<StoredRecord> StoredRecords(Section /*section*/) const { return {}; }
  // The regions of `Stored()` that a message can name.
  virtual std::vector<StoredRegion> StoredRegions() const { return {}; }
  // Writes the calibration memory as `Stored()` gave it, as a programmer on the bench would. What
  // is on the chips stays until the next power cycle.
  virtual void Restore(const std::vector<std::uint8_t>& /*bytes*/) {}

  // For tests.

  // Returns false, changing nothing, where this board cannot have the fault.
  virtual bool Inject(Fault /*fault*/) { return false; }
  // Multiplies each stored reference voltage by `ratio`, as a wrong measurement at the factory
  // would leave it: plausible where the ratio is near 1, but not what the board gives. Returns
  // false, changing nothing, where the board stores none.
  virtual bool MisstateReferences(double /*ratio*/) { return false; }
  // The writes that reach the memory behind `Stored()` which the library writes at the wire and
  // reads back. Null where the library has no such memory.
  virtual WriteLog* write_log() { return nullptr; }
  // The reads of the calibration memory that the library reads, one of which may misread. Null
  // where the library reads none, or no test misreads it.
  virtual ReadFault* read_fault() { return nullptr; }
  // The stored reference voltages, each by the addresses of its units in the memory behind
  // `read_fault()`, lowest first. Empty where the board stores none there.
  virtual std::vector<std::vector<unsigned>> StoredReferences() const { return {}; }
  // The converter whose readings the library takes, or the comparator whose readings stand in for
  // conversions. Null where the library reads none.
  virtual Converter* adc() { return nullptr; }
  // Makes the `n`th call from now fail, counting from 1 the calls of the device library or the
  // driver that are able to report a failure. Where `then` is given, the `then`th call after that
  // one fails as well: a second fault that strikes what the run does to undo the first.
  void FailCall(int n, int then = 0) {
    failing_call_ = calls_ + n;
    then_ = then;
  }
  int calls() const { return calls_; }

 protected:
  // To be asked once in each such call.
  bool CallFails() {
    if (++calls_ != failing_call_) return false;
    if (then_ > 0) failing_call_ += std::exchange(then_, 0);
    return true;
  }

 private:
  Bench bench_;
  int calls_ = 0;
  int failing_call_ = 0;
  int then_ = 0;
};

}  // namespace sim
