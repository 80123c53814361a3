/*
 * Declares the function that returns each family's table and lists those functions in kFamilies,
 * which Procedures() walks to build the full list.
 */
#pragma once

#include <vector>

#include "host/procedure.h"

// The procedures, one table to a file.
namespace host {

std::vector<Procedure> TrimPotProcedures();
std::vector<Procedure> PcmciaProcedures();
std::vector<Procedure> NirbelProcedures();
std::vector<Procedure> GlumarProcedures();
std::vector<Procedure> GlumarGProcedures();
std::vector<Procedure> MorvekProcedures();
std::vector<Procedure> VemrinAndJovarkProcedures();
std::vector<Procedure> ChannelCalProcedures();
std::vector<Procedure> DeviceRunProcedures();
std::vector<Procedure> VoxProcedures();

// The order here is the order of the full list. A new table must be added here as well as declared
// above, or its procedures cannot be found.
inline constexpr std::vector<Procedure> (*kFamilies[])() = {
    TrimPotProcedures,   PcmciaProcedures, NirbelProcedures,          GlumarProcedures,
    GlumarGProcedures,   MorvekProcedures, VemrinAndJovarkProcedures, ChannelCalProcedures,
    DeviceRunProcedures, VoxProcedures,
};

}  // namespace host
