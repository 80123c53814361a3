#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <utility>

#include "pci_auto/dialogs/ad_cal_page.h"
#include "platform/tov_node/log_capture.h"
#include "sim/paced/paced_board.h"
#include "tests/support/runs.h"

namespace test {

using Words = std::vector<std::uint16_t>;

inline sim::paced::Model PacedModel(const std::string& name) {
  const std::vector<sim::paced::Model> models = sim::paced::Models();
  return *std::ranges::find(models, name, &sim::paced::Model::name);
}

// A Vemrin or Jovark board with a logic analyser on its registers.
class PacedRig : public sim::paced::PacedBoard {
 public:
  using Write = std::pair<std::uint32_t, std::uint16_t>;  // Offset and value.

  explicit PacedRig(const sim::paced::Model& model) : PacedBoard(model, 1), name_(model.name) {}
  explicit PacedRig(const std::string& name) : PacedRig(PacedModel(name)) {}

  void Store16(std::uint32_t address, std::uint16_t value) override {
    writes.emplace_back(address - kRegisters, value);
    PacedBoard::Store16(address, value);
  }
  std::uint16_t Load16(std::uint32_t address) override {
    const std::uint16_t value = PacedBoard::Load16(address);
    return address == kRegisters + 0x200 ? fixed_reading.value_or(value) : value;
  }

  // Through the exported method and its dialog.
  host::Report Run(sim::Section section, const sim::Meddler& meddler = {}) {
    const tov_node::LogCapture capture(log_);
    return host::Calibrate(ProcedureOf(name_, section), *this, {.meddler = meddler});
  }
  // A run that is cancelled after its first step, and so stores only the registered files.
  void ApplyFiles(sim::Section section) {
    bool happened = false;
    EXPECT_EQ(Run(section, Interrupt(Interruption::kCancel, 0, happened)).verdict,
              host::Verdict::kCancelled);
  }
  // Hands the board's engine to `work`, with the records of its construction cleared.
  void WithEngine(const std::function<void(dqPCIBoardCal&)>& work) {
    Drive(*this, [&](const dqComponentNode& node) {
      const tov_node::LogCapture capture(log_);
      dqWCalPCIAddressHelper addresses({BaseAddr(0), BaseAddr(1), BaseAddr(2)});
      const auto engine = dqPCIADCalPropertyPage(&node, 166, "")
                              .CreateEngine(IsJovarkKo() ? 106 : GetBoardType(), &addresses);
      writes.clear();
      log_.str("");
      work(*engine);
    });
  }
  std::int32_t InputStep(unsigned step) {
    std::int32_t result = -1;
    WithEngine([&](dqPCIBoardCal& engine) { result = engine.DoADCal(step); });
    return result;
  }
  std::int32_t OutputStep(unsigned channel, unsigned range) {
    std::int32_t result = -1;
    WithEngine([&](dqPCIBoardCal& engine) { result = engine.DoDACCal(channel, range); });
    return result;
  }

  Words Eeprom(unsigned first = 0, unsigned last = 255) {
    Words words;
    for (unsigned i = first; i <= last; ++i) words.push_back(eeprom().word(i));
    return words;
  }
  // What was written to one register, without immediate repeats.
  Words Written(std::uint32_t offset) const {
    Words values;
    for (const auto& [where, value] : writes) {
      if (where == offset && (values.empty() || values.back() != value)) values.push_back(value);
    }
    return values;
  }
  std::string Log() const { return log_.str(); }
  std::size_t LogSize() const { return log_.view().size(); }
  int TimesLogged(std::string_view text) const {
    const std::string log = Log();
    int times = 0;
    for (auto at = log.find(text); at != log.npos; at = log.find(text, at + 1)) ++times;
    return times;
  }

  std::vector<Write> writes;
  std::optional<std::uint16_t> fixed_reading;

 private:
  std::string name_;
  std::ostringstream log_;
};

// A file of coefficients that count up from `first`.
inline std::string CountingFile(const std::string& heading, int first, int count) {
  std::string text = heading + "\n";
  for (int i = 0; i < count; ++i) text += std::to_string(first + i) + "\n";
  return text;
}

}  // namespace test
