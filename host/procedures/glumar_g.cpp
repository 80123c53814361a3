/*
 * Supplies the single GlumarG procedure, an automatic input calibration. Its board maker captures
 * nothing, because the name and type are fixed, and the technician and outcome keep their
 * defaults.
 */
#include "host/procedures/families.h"
#include "pci_auto/glumar_g/glumar_g_method.h"
#include "sim/glumar_g/glumar_g_board.h"

namespace host {

std::vector<Procedure> GlumarGProcedures() {
  return {{.model = "GlumarG",
           .section = sim::Section::kInput,
           .description = "automatic: offset and gain of four channels on two ranges",
           .make_board =
               [](std::uint32_t seed) {
                 return std::make_unique<sim::GlumarGBoard>("GlumarG", 82, seed);
               },
           .call = Call<dqCalMethodGlumarG>(sim::Section::kInput),
           .automatic = true}};
}

}  // namespace host
