/*
 * Builds the procedures in which a technician turns trim pots by hand, following the dialog. Each
 * row pairs a library method with a schematic, and ByHand turns the pair into a Procedure with the
 * shared technician and outcome. When a run makes its board, the schematic is called with the
 * row's variant and the result goes to a TrimPotBoard along with the seed. The library call
 * constructs the method on the node and calls Calibrate with the row's section.
 */
#include "host/procedures/families.h"
#include "manual/brunok/brunok_methods.h"
#include "manual/fendril/fendril_methods.h"
#include "manual/lemtra/lemtra_a_method.h"
#include "manual/oskel/oskel_methods.h"
#include "manual/tessok/tessok_methods.h"
#include "manual/ulvask/ulvask_methods.h"
#include "sim/technician/trim_pots.h"
#include "sim/trim_pot/models.h"
#include "sim/trim_pot/trim_pot_board.h"

namespace host {
namespace {

using enum sim::Section;

// Method is named by the caller, since it appears in no argument. The trims are taken as a
// std::string so that they can be joined to the prefix: kPlain gives the description "trim pots:
// offset and gain". The automatic flag keeps its default of false, because here a person does the
// trimming.
template <class Method>
Procedure ByHand(const char* model, sim::Section section, const std::string& trims,
                 sim::Schematic schematic, const sim::Variant& variant = {}) {
  return {.model = model,
          .section = section,
          .description = "trim pots: " + trims,
          .make_board =
              [=](std::uint32_t seed) {
                // The schematic runs anew for each board, so boards share no circuit made here.
                // The capture by value copies the variant itself, not the reference to it. That is
                // needed, because the variant is often a temporary of the table's expression, gone
                // long before the maker is called.
                return std::make_unique<sim::TrimPotBoard>(schematic(variant), seed);
              },
          .call = Call<Method>(section),
          .technician = sim::TrimPots,
          .outcome = SheetOutcome};
}

// Trim lists that several rows share. Each is a fragment that completes the prefix in ByHand, so
// it starts in lower case and has no full stop.
constexpr char kPlain[] = "offset and gain";
constexpr char kAmplified[] = "amplifier, offset and gain";
constexpr char kOneOutput[] = "offset and gain of one output";
// A current loop is set at both ends of its range, so this names two currents and not an offset
// and a gain.
constexpr char kOneLoop[] = "4 and 20 mA of one output";

}  // namespace

// The directive brings in the schematics, which are named like the models: in a row, the quoted
// UlvaskA is the name to look up and the bare UlvaskA is the schematic. A model with both an input
// and an output calibration has a row for each, as UlvaskB does.
std::vector<Procedure> TrimPotProcedures() {
  using namespace sim;
  // A row without a last argument uses the default variant. The others name just the fields that
  // differ, and the rest keep their defaults: UlvaskB-C04 is the UlvaskB schematic and method with
  // type 0xC04, and OskelH-41 sets the type and the board gain but not the range that OskelH sets.
  // A variant needs a model name of its own, because FindProcedure compares only name and section.
  // FendrilG-mA and TessokB-mA differ from their plain rows by a choice, given as text, so the
  // spelling must be kept exactly.
  return {
      ByHand<dqUlvaskACalMethod>("UlvaskA", kInput, kPlain, UlvaskA),
      ByHand<dqUlvaskBCalMethod>("UlvaskB", kInput, kAmplified, UlvaskB),
      ByHand<dqUlvaskBCalMethod>("UlvaskB", kOutput, kOneOutput, UlvaskB),
      ByHand<dqUlvaskBCalMethod>("UlvaskB-C04", kInput, kAmplified, UlvaskB, {.type = 0xC04}),
      ByHand<dqUlvaskBCalMethod>("UlvaskB-C05", kInput, kAmplified, UlvaskB, {.type = 0xC05}),
      ByHand<dqUlvaskCCalMethod>("UlvaskC", kInput, kAmplified, UlvaskC, {.type = 0xC02}),
      ByHand<dqUlvaskCCalMethod>("UlvaskC-C03", kInput, kAmplified, UlvaskC, {.type = 0xC03}),
      ByHand<dqUlvaskCCalMethod>("UlvaskC-C06", kInput, kAmplified, UlvaskC, {.type = 0xC06}),
      ByHand<dqUlvaskCCalMethod>("UlvaskC-6002", kInput, kAmplified, UlvaskC, {.type = 0x6002}),
      ByHand<dqUlvaskCCalMethod>("UlvaskC-6003", kInput, kAmplified, UlvaskC, {.type = 0x6003}),
      ByHand<dqUlvaskEwCalMethod>("UlvaskEw", kInput, "reference, offset and gain", UlvaskEw),
      ByHand<dqUlvaskEwCalMethod>("UlvaskEw", kOutput, "reference", UlvaskEw),

      ByHand<dqFendrilACalMethod>("FendrilA", kInput, kPlain, FendrilA),
      ByHand<dqFendrilACalMethod>("FendrilA", kOutput, kOneOutput, FendrilA),
      ByHand<dqFendrilBCalMethod>("FendrilB", kInput, kPlain, FendrilB),
      ByHand<dqFendrilBwCalMethod>("FendrilBw", kInput, "offset and two gain points", FendrilBw),
      ByHand<dqFendrilCCalMethod>("FendrilC", kInput, kAmplified, FendrilC),
      ByHand<dqFendrilCCalMethod>("FendrilC-108", kInput, kAmplified, FendrilC, {.type = 0x108}),
      ByHand<dqFendrilECalMethod>("FendrilE", kInput, "amplifier and gain", FendrilE),
      ByHand<dqFendrilECalMethod>("FendrilE", kOutput, kOneOutput, FendrilE),
      ByHand<dqFendrilEqCalMethod>("FendrilEq", kInput, "amplifier and two gain points", FendrilEq),
      ByHand<dqFendrilEqCalMethod>("FendrilEq", kOutput, kOneOutput, FendrilEq),
      ByHand<dqFendrilGCalMethod>("FendrilG", kInput, kAmplified, FendrilG),
      ByHand<dqFendrilGCalMethod>("FendrilG-mA", kInput, "4 to 20 mA input", FendrilG,
                                  {.choice = "mA input using current source"}),
      ByHand<dqFendrilHCalMethod>("FendrilH", kInput, "offset and two gain points", FendrilH),
      ByHand<dqFendrilKnCalMethod>("FendrilKn", kInput, kAmplified, FendrilKn),
      ByHand<dqFendrilKnCalMethod>("FendrilKn", kOutput, kOneOutput, FendrilKn),
      ByHand<dqFendrilKwCalMethod>("FendrilKw", kInput, kAmplified, FendrilKw),
      ByHand<dqFendrilKwCalMethod>("FendrilKw", kOutput, kOneOutput, FendrilKw),
      ByHand<dqFendrilLCalMethod>("FendrilL", kInput, kAmplified, FendrilL),
      ByHand<dqFendrilRCalMethod>("FendrilR", kInput, "reference", FendrilR),
      ByHand<dqFendrilVCalMethod>("FendrilV", kTemperature, kPlain, FendrilV),

      ByHand<dqLemtraACalMethod>("LemtraA", kInput, kPlain, LemtraA),
      ByHand<dqBrunokECalMethod>("BrunokE", kInput, "offset of each channel in use", BrunokE),
      ByHand<dqBrunokTCalMethod>("BrunokT", kInput, kAmplified, BrunokT),

      ByHand<dqOskelFCalMethod>("OskelF", kInput, "excitation, offsets and gain", OskelF),
      ByHand<dqOskelGCalMethod>("OskelG", kInput, "excitation, offsets, sensor and gain", OskelG),
      ByHand<dqOskelHCalMethod>("OskelH", kInput, "currents and offsets", OskelH,
                                {.range = dq::kUni10Volts}),
      ByHand<dqOskelHCalMethod>("OskelH-41", kInput, "currents and offsets, at +/-5 V", OskelH,
                                {.type = 41, .board_gain = 1}),
      ByHand<dqOskelxxCalMethod>("Oskelxx", kInput, "sensor and offset", Oskelxx),
      ByHand<dqOskelxxCalMethod>("Oskelxx-32", kInput, "sensor and the second bank's offset",
                                 Oskelxx, {.channel = 1, .banks = 2}),

      ByHand<dqTessokBCalMethod>("TessokB", kOutput, "reference and one unipolar output", TessokB),
      ByHand<dqTessokBCalMethod>("TessokB-bipolar", kOutput, "reference and one bipolar output",
                                 TessokB, {.choice = "Bipolar"}),
      ByHand<dqTessokBCalMethod>("TessokB-mA", kOutput, kOneLoop, TessokB, {.choice = "4 to 20mA"}),
      ByHand<dqTessokHqCalMethod>("TessokHq", kOutput, kOneLoop, TessokHq),
      ByHand<dqTessokKCalMethod>("TessokK", kOutput, "offset and gain of every output", TessokK),
      ByHand<dqTessokRCalMethod>("TessokR", kOutput, kOneOutput, TessokR),
      ByHand<dqTessokxxCalMethod>("Tessokxx", kOutput, kOneOutput, Tessokxx),
      ByHand<dqMorvekRCalMethod>("MorvekR", kOutput, kOneOutput, MorvekR),
      ByHand<dqMorvekRCalMethod>("MorvekR-704", kOutput, kOneOutput, MorvekR, {.type = 0x704}),
  };
}

}  // namespace host
