/*
 * Builds the procedures for the simulated cards, in three kinds: a wizard for the inputs, a field
 * calibration that needs no wizard, and a wizard opened once for each output. InputWizard makes
 * the first kind and InTheField adapts its result for the second. The third is a single row
 * written out in the table, with CalibrateEachOutput as its call. The outcome functions add their
 * own conditions to StatedOutcome.
 */
#include "host/procedures/families.h"
#include "manual/software/software_methods.h"
#include "sim/pcmcia/fendril_card.h"
#include "sim/pcmcia/tessok_card.h"
#include "sim/pcmcia/ulvask_card.h"
#include "sim/technician/wizards.h"

namespace host {
namespace {

using enum sim::Section;

// The last wizard must have been finished too, where there are several.
Outcome WizardOutcome(const Transcript& transcript) {
  // A wizard left by another way than Finish is a cancel, whatever the messages said, so
  // StatedOutcome is asked only after a finish.
  const bool finished = transcript.Result(ui::WindowView::Type::kWizard) == ui::kWizardFinish;
  return finished ? StatedOutcome(transcript) : Outcome::kCancelled;
}

// The read error is tested first and decides the outcome by itself.
Outcome FieldOutcome(const Transcript& transcript) {
  return transcript.Said("CIS Read Error") ? Outcome::kFailed : StatedOutcome(transcript);
}

// Method and Card are named by the caller and Model is deduced from the argument. A bare braced
// list cannot be deduced, so the callers name the model's type.
template <class Method, class Card, class Model>
Procedure InputWizard(const Model& model, const char* description) {
  return {.model = model.name,
          .section = kInput,
          .description = description,
          .make_board = [model](std::uint32_t seed) { return std::make_unique<Card>(model, seed); },
          .call = Call<Method>(kInput),
          .technician = sim::FollowWizard,
          .outcome = WizardOutcome};
}

// Starts from a wizard row and replaces what differs: the technician, the outcome and the
// automatic flag. All three matter, since WizardOutcome would report a cancel for a run with no
// finished wizard. The parameter has a fixed type, so the table can pass a bare braced list.
template <class Method>
Procedure InTheField(const sim::FendrilCardModel& model, const char* description) {
  Procedure procedure = InputWizard<Method, sim::FendrilCard>(model, description);
  procedure.technician = sim::AcceptEverything;
  procedure.outcome = FieldOutcome;
  procedure.automatic = true;
  return procedure;
}

// The wizard does one output, so it is opened for each, until the user leaves one unchanged.
void CalibrateEachOutput(const dqComponentNode& node) {
  // The channel only limits the number of passes and is not given to the method. With two outputs
  // the wizard opens at most twice.
  for (unsigned channel = 0; channel < node.Board()->AONumChans(); ++channel) {
    // A new method object for each pass, so no state of the last wizard is carried into the next.
    dqPCMTessokBCalMethod method(&node);
    method.Calibrate(dqCalMethod::kAnalogOutput);
    // Zero stands for an output left unchanged and ends the whole call: a zero on the first pass
    // means that no second wizard opens.
    if (method.UpdateConfig() == 0) return;
  }
}

}  // namespace

std::vector<Procedure> PcmciaProcedures() {
  using sim::FendrilCardModel;
  using sim::UlvaskCardModel;
  // These arrays are local, which is sound because each row copies the text into its std::string
  // description.
  constexpr char kTwoVoltages[] = "wizard: two applied voltages";
  constexpr char kEightRanges[] = "field calibration: eight ranges, into the card";
  return {
      InputWizard<dqPCMUlvaskACalMethod, sim::UlvaskCard>(
          UlvaskCardModel{"PCMUlvaskA", "1", "9", dq::kBip5Volts}, kTwoVoltages),
      InputWizard<dqUlvaskECalMethod, sim::UlvaskCard>(
          UlvaskCardModel{"UlvaskE", "1", "20", dq::kRangeNotFixed}, kTwoVoltages),
      {.model = "PCMTessokB",
       .section = kOutput,
       .description = "wizard, once for each output: sliders for four ranges",
       .make_board = [](std::uint32_t seed) { return std::make_unique<sim::TessokCard>(seed); },
       .call = CalibrateEachOutput,
       .technician = sim::FollowWizardForEachChannel,
       .outcome = WizardOutcome},
      InputWizard<dqPCMFendrilAwCalMethod, sim::FendrilCard>(
          FendrilCardModel{"PCMFendrilAw", 0x39, 16, 4},
          "wizard: three applied voltages on four ranges, into the card"),
      InTheField<dqPCMFendrilACalMethod>({"PCMFendrilA", 0x3A, 12, 8}, kEightRanges),
      InTheField<dqPCMFendrilACalMethod>({"PCMFendrilA-16bit", 0x38, 16, 4},
                                         "field calibration: four ranges, into the card"),
      InTheField<dqPCMFendrilACalMethod>({"PCMFendrilA-2range", 0x3C, 12, 2},
                                         "field calibration: two ranges, into the card"),
      InTheField<dqPCMFendrilAVCalMethod>({"PCMFendrilAV", 0x400B, 12, 8}, kEightRanges),
  };
}

}  // namespace host
