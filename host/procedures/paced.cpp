/*
 * Builds an input and an output procedure for each model in sim::paced::Models(). The library call
 * is the dqGlumarCalMethod that the Glumar rows use too, here run against a PacedBoard. The output
 * rows set after_input, since their trims are measured through the board's input.
 */
#include "host/procedures/families.h"
#include "pci_auto/glumar/glumar_method.h"
#include "sim/paced/paced_board.h"

namespace host {

std::vector<Procedure> VemrinAndJovarkProcedures() {
  std::vector<Procedure> procedures;
  for (const sim::paced::Model& model : sim::paced::Models()) {
    for (const sim::Section section : {sim::Section::kInput, sim::Section::kOutput}) {
      const bool input = section == sim::Section::kInput;
      procedures.push_back({.model = model.name,
                            .section = section,
                            .description = input ? "automatic: trims against the references"
                                                 : "automatic: trims against the board's input",
                            .make_board =
                                [model](std::uint32_t seed) {
                                  // The maker outlives the loop, so it works on a copy of the
                                  // model and does not depend on how long the list from Models()
                                  // lives.
                                  return std::make_unique<sim::paced::PacedBoard>(model, seed);
                                },
                            .call = Call<dqGlumarCalMethod>(section),
                            .automatic = true,
                            .after_input = !input});
    }
  }
  return procedures;
}

}  // namespace host
