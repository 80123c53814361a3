/*
 * Builds the output procedures in which the technician moves sliders in a dialog. Sliders makes
 * both the board and the library call from the same two output counts, and SheetOutcome judges the
 * run.
 */
#include "host/procedures/families.h"
#include "manual/nirbel/nirbel_method.h"
#include "sim/nirbel/nirbel_board.h"
#include "sim/nirbel/sliders.h"

namespace host {
namespace {

Procedure Sliders(const char* model, int voltage_outputs, int current_outputs,
                  const char* description) {
  return {.model = model,
          .section = sim::Section::kOutput,
          .description = description,
          .make_board =
              [=](std::uint32_t seed) {
                // The name is captured as a pointer, not as text, so callers must pass a literal,
                // as the table does.
                return std::make_unique<sim::NirbelBoard>(model, voltage_outputs, current_outputs,
                                                          seed);
              },
          .call =
              [=](const dqComponentNode& node) {
                // The method's constructor also takes the counts, which Call<> cannot pass. They
                // must match the board's, hence the shared captures.
                dqNirbelCalMethod method(&node, voltage_outputs, current_outputs);
                method.Calibrate(dqCalMethod::kAnalogOutput);
              },
          .technician = sim::TrimWithSliders,
          .outcome = SheetOutcome};
}

}  // namespace

std::vector<Procedure> NirbelProcedures() {
  return {
      Sliders("Nirbel", 2, 0, "sliders: offset and gain of the voltage outputs"),
      Sliders("NirbelQ", 4, 4, "sliders: offset and gain of the voltage and current outputs"),
  };
}

}  // namespace host
