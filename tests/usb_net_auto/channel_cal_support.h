#pragma once

#include <gmock/gmock.h>

#include <sstream>

#include "platform/tov_node/log_capture.h"
#include "sim/technician/input_wiring.h"
#include "sim/usb/sixteen_bit_devices.h"
#include "sim/usb/twelve_bit_devices.h"
#include "tests/support/runs.h"

namespace test {

// A calibration of a device's input, with what it logged.
struct InputRun : host::Report {
  bool Logged(const std::string& words) const { return log.find(words) != std::string::npos; }
  bool passed() const { return verdict == host::Verdict::kPass; }
  // The second status line, as the progress dialog closed.
  std::string reason() const { return transcript.entries.back().window.Item(1033).text; }

  std::string log;
};

inline InputRun RunInput(sim::Board& board, const sim::Routine& script = {},
                         const sim::Meddler& meddler = {}) {
  std::ostringstream log;
  const tov_node::LogCapture capture(log);
  const host::Procedure& procedure = ProcedureOf(board.node().BoardName().c_str());
  const host::Report report =
      host::Calibrate(procedure, board, {.script = script, .meddler = meddler});
  EXPECT_TRUE(report.finished_script);
  return {report, log.str()};
}

// Expects a run that states this failure, never a success, and leaves the memory alone.
inline void ExpectFailure(sim::Board& board, const std::string& reason,
                          const sim::Meddler& meddler = {}) {
  const auto before = board.Stored();
  const InputRun run = RunInput(board, {}, meddler);
  EXPECT_EQ(run.reason(), reason);
  EXPECT_FALSE(run.transcript.Said("Calibration Complete..."));
  EXPECT_TRUE(run.Logged("Calibration Complete: FAIL"));
  EXPECT_TRUE(board.Stored() == before);
}

// A script that checks only these boxes of the channel dialog, and leaves it open.
inline sim::Routine Choose(const std::vector<int>& channels) {
  return [channels](sim::Technician& user) {
    user.WaitUntil([](const ui::WindowView& window) { return window.template_id == 216; });
    user.Click(1142);
    for (const int channel : channels) user.Click(1123 + channel);
  };
}

// Makes a change to the device once the progress bar has reached a position.
inline sim::Meddler AtProgress(int position, std::function<void()> change) {
  return [=](const ui::WindowView& window) -> std::optional<ui::Action> {
    if (window.Item(1000).position == position) change();
    return std::nullopt;
  };
}

// Which of `count` records of `size` bytes at `address` have changed.
inline std::vector<int> Changed(const std::vector<std::uint8_t>& before, const sim::Board& board,
                                int address, int size, int count) {
  const std::vector<std::uint8_t> after = board.Stored();
  std::vector<int> changed;
  for (int i = 0; i < count; ++i, address += size) {
    if (!std::equal(&before[address], &before[address + size], &after[address])) {
      changed.push_back(i);
    }
  }
  return changed;
}

inline sim::OlderUsb Usb117() { return {"USB-117", 117, sim::OlderUsb::Variant::kLabelled, 1}; }

}  // namespace test
