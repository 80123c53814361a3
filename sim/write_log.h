#pragma once

#include <optional>
#include <vector>

namespace sim {

// For tests: the writes that reach a calibration memory, each by its address in the memory's own
// unit (a byte or a word), and one address whose writes the memory acknowledges and then loses.
class WriteLog {
 public:
  struct Write {
    unsigned address;
    bool changes;  // Whether it would change what the memory holds.
  };

  // Notes a write to `address`. True where it is to be lost.
  bool Loses(unsigned address, bool changes) {
    writes_.push_back({address, changes});
    return address == lost_;
  }
  // From now on. Nothing where every write holds.
  void Lose(std::optional<unsigned> address) { lost_ = address; }
  // Every write so far, in turn.
  const std::vector<Write>& writes() const { return writes_; }

 private:
  std::vector<Write> writes_;
  std::optional<unsigned> lost_;
};

}  // namespace sim
