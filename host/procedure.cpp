/*
 * Joins the tables of kFamilies into one list and looks procedures up in it by model and section.
 * The list is built on the first call of Procedures() and is not changed afterwards, so the
 * pointers that FindProcedure returns stay valid until the program ends.
 */
#include "host/procedure.h"

#include <utility>

#include "host/procedures/families.h"

namespace host {

std::string Procedure::Name() const { return model + " " + SectionName(section); }

const std::vector<Procedure>& Procedures() {
  static const auto procedures = [] {
    std::vector<Procedure> all;
    for (const auto family : kFamilies) {
      // The family's vector is a temporary, so its rows can be moved out rather than copied.
      for (Procedure& procedure : family()) all.push_back(std::move(procedure));
    }
    return all;
  }();
  return procedures;
}

// The first match wins, so a pair of model and section must be unique across the families, or the
// later row cannot be found.
const Procedure* FindProcedure(std::string_view model, sim::Section section) {
  for (const Procedure& procedure : Procedures()) {
    if (procedure.model == model && procedure.section == section) return &procedure;
  }
  return nullptr;
}

const char* SectionName(sim::Section section) {
  switch (section) {
    case sim::Section::kInput:
      return "input";
    case sim::Section::kOutput:
      return "output";
    case sim::Section::kTemperature:
      return "temperature";
    case sim::Section::kTemperatureVoltage:
      return "temperature-voltage";
  }
  return "";
}

}  // namespace host
