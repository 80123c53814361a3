#include <algorithm>
#include <memory>
#include <vector>

#include "pci_auto/dialogs/ad_cal_page.h"
#include "pci_auto/glumar/glumar_a.h"
#include "pci_auto/glumar/glumar_b.h"
#include "pci_auto/glumar/glumar_cw.h"
#include "pci_auto/glumar_g/glumar_g_engine.h"

namespace {

template <class Engine>
std::unique_ptr<dqPCIBoardCal> Make(dqBoard* board, dqPCIAddressHelper* addresses, DQDelay* delay) {
  return std::make_unique<Engine>(board, addresses, delay);
}

struct EngineRow {
  std::vector<int> board_types;
  std::unique_ptr<dqPCIBoardCal> (*make)(dqBoard*, dqPCIAddressHelper*, DQDelay*);
};

std::vector<EngineRow> Engines() {
  return {
      // Behind an AMCC controller.
      {{1}, Make<dqGlumarCwBoard>},
      {{15, 25, 27, 76}, Make<dqGlumarBBoard>},
      {{16}, Make<dqGlumarCnBoard>},
      {{26}, Make<dqGlumarABoard>},

      // Behind a PLX bridge.
      {{82, 124}, Make<dqCalGlumarGn>},
  };
}

}  // namespace

std::unique_ptr<dqPCIBoardCal> dqPCIADCalPropertyPage::CreateEngine(
    int board_type, dqPCIAddressHelper* addresses) const {
  DQDelay* const delay = DQDelay::Instance();
  for (const EngineRow& row : Engines()) {
    if (std::ranges::count(row.board_types, board_type) > 0) {
      return row.make(Node->Board(), addresses, delay);
    }
  }
  return nullptr;
}
