#include "host/procedures/families.h"
#include "manual/ulvask/ulvask_methods.h"
#include "sim/technician/trim_pots.h"
#include "sim/trim_pot/models.h"

namespace host {
namespace {

using enum sim::Section;

template <class Method>
Procedure TrimByHand(const sim::TrimPotModel& model, sim::Section section,
                     const char* description) {
  return {
      .model = model.name,
      .section = section,
      .description = description,
      .make_board =
          [model](std::uint32_t seed) { return std::make_unique<sim::TrimPotBoard>(model, seed); },
      .call = Call<Method>(section),
      .technician = sim::TrimPots,
      .outcome = SheetOutcome};
}

}  // namespace

std::vector<Procedure> TrimPotProcedures() {
  return {
      TrimByHand<dqUlvaskACalMethod>(sim::UlvaskA(), kInput, "trim pots: offset and gain"),
  };
}

}  // namespace host
