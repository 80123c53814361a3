/*
 * Builds one automatic output procedure for each entry of kMorvekModels, so a model added to that
 * table gets its row here without further work. The description is composed from the model's own
 * number of outputs and bits, and the board maker keeps its own copy of the model.
 */
#include "host/procedures/families.h"
#include "pci_auto/morvek/morvek_method.h"
#include "platform/system/text.h"
#include "sim/morvek/morvek_board.h"

namespace host {

std::vector<Procedure> MorvekProcedures() {
  std::vector<Procedure> procedures;
  for (const sim::MorvekModel& model : sim::kMorvekModels) {
    procedures.push_back(
        {.model = model.name,
         .section = sim::Section::kOutput,
         .description = sys::Format("automatic: %u outputs of %d bits on six ranges", model.outputs,
                                    model.bits),
         .make_board =
             [model](std::uint32_t seed) {
               return std::make_unique<sim::MorvekBoard>(model, seed);
             },
         .call = Call<dqCalMorvekMethod>(sim::Section::kOutput),
         .automatic = true});
  }
  return procedures;
}

}  // namespace host
