#include <algorithm>
#include <memory>
#include <vector>

#include "pci_auto/dialogs/ad_cal_page.h"
#include "pci_auto/glumar/glumar_a.h"
#include "pci_auto/glumar/glumar_b.h"
#include "pci_auto/glumar/glumar_cw.h"
#include "pci_auto/glumar_g/glumar_g_engine.h"
#include "pci_auto/jovark/jovark_a.h"
#include "pci_auto/jovark/jovark_ko.h"
#include "pci_auto/vemrin/range_trimmed.h"
#include "pci_auto/vemrin/vemrin_f.h"
#include "pci_auto/vemrin/vemrin_g.h"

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
      {{93, 94}, Make<dqCalVemrinA>},
      {{95, 96, 97, 98}, Make<dqCalVemrinB>},
      {{99, 100}, Make<dqCalVemrinC>},
      {{111, 120, 121}, Make<dqCalVemrinD>},
      {{101}, Make<dqCalVemrinE>},
      {{102}, Make<dqCalVemrinF>},
      {{103, 104}, Make<dqCalVemrinG>},
      {{29, 87}, Make<dqCalJovarkA>},
      {{53, 54, 55}, Make<dqCalJovarkKe>},
      {{106}, Make<dqCalJovarkKo>},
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
