#pragma once

#include <cstdint>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "pci_auto/glumar/glumar_a.h"
#include "pci_auto/glumar/glumar_cw.h"
#include "platform/system/clock.h"
#include "platform/system/text.h"
#include "platform/tov_node/log_capture.h"
#include "sim/glumar/glumar_board.h"

namespace test {

inline std::vector<int> StoredBytes(const sim::Board& board, unsigned first, unsigned count) {
  const std::vector<std::uint8_t> bytes = board.Stored();
  return {bytes.begin() + first, bytes.begin() + first + count};
}

// A Glumar board that notes what is written to its ports, and can be told what to convert next.
class TappedBoard : public sim::GlumarBoard {
 public:
  using GlumarBoard::GlumarBoard;

  void Out8(std::uint32_t port, std::uint8_t value) override {
    Note(port, value);
    GlumarBoard::Out8(port, value);
  }
  void Out16(std::uint32_t port, std::uint16_t value) override {
    Note(port, value);
    GlumarBoard::Out16(port, value);
  }
  std::uint16_t In16(std::uint32_t port) override {
    if (port != BaseAddr(2) || conversions.empty()) return GlumarBoard::In16(port);
    const std::uint16_t counts = conversions.front();
    conversions.pop_front();
    return counts;
  }

  // The writes that `work` makes, each as "BASE+OFFSET=VALUE ".
  std::string Writes(const std::function<void()>& work) {
    std::string writes;
    writes_ = &writes;
    work();
    writes_ = nullptr;
    return writes;
  }

  std::deque<std::uint16_t> conversions;

 private:
  void Note(std::uint32_t port, unsigned value) {
    if (writes_ == nullptr) return;
    int base = 4;
    while (port < BaseAddr(base)) --base;
    *writes_ += sys::Format("%d+%X=%X ", base, port - BaseAddr(base), value);
  }

  std::string* writes_ = nullptr;
};

// An engine on a board that is plugged in, without dialogs, on a virtual clock and with the log on.
template <class Engine>
struct GlumarRig {
  explicit GlumarRig(const sim::GlumarModel& model) : board(model, /*seed=*/1) {}

  std::string Log() const { return log.str(); }
  double Milliseconds(const std::function<void()>& work) {
    const auto start = clock.Elapsed();
    work();
    return std::chrono::duration<double, std::milli>(clock.Elapsed() - start).count();
  }

  sys::VirtualClock clock;
  sys::Installed<sys::Clock> virtual_time{clock};
  TappedBoard board;
  sys::Installed<sys::Ports> plugged_in{board};
  std::ostringstream log;
  tov_node::LogCapture capture{log};
  dqWCalPCIAddressHelper addresses{{board.BaseAddr(0), board.BaseAddr(1), board.BaseAddr(2),
                                    board.BaseAddr(3), board.BaseAddr(4)}};
  Engine engine{&board, &addresses, DQDelay::Instance()};
};

}  // namespace test
