/*
 * Builds an input and an output procedure for each of four models, eight rows in all. Both
 * sections use the same method and the same kind of board, and differ in the section passed to
 * Calibrate, the description and the after_input flag. The technician and the outcome are left at
 * their defaults.
 */
#include "host/procedures/families.h"
#include "pci_auto/glumar/glumar_method.h"
#include "sim/glumar/glumar_board.h"

namespace host {

std::vector<Procedure> GlumarProcedures() {
  std::vector<Procedure> procedures;
  // The models live in a temporary list that is gone when the loop ends. The board maker is called
  // later, so it must capture its model by value.
  for (const sim::GlumarModel& model :
       {sim::GlumarB(), sim::GlumarA(), sim::GlumarCn(), sim::GlumarCw()}) {
    for (const sim::Section section : {sim::Section::kInput, sim::Section::kOutput}) {
      const bool output = section == sim::Section::kOutput;
      procedures.push_back({.model = model.name,
                            .section = section,
                            .description = output ? "automatic: two outputs, four ranges each"
                                                  : "automatic: four ranges, bipolar and unipolar",
                            .make_board =
                                [model](std::uint32_t seed) {
                                  return std::make_unique<sim::GlumarBoard>(model, seed);
                                },
                            .call = Call<dqGlumarCalMethod>(section),
                            .automatic = true,
                            .after_input = output});
    }
  }
  return procedures;
}

}  // namespace host
