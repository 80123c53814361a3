#pragma once

#include <vector>

#include "host/procedure.h"

// The procedures, one table to a file.
namespace host {

std::vector<Procedure> TrimPotProcedures();
std::vector<Procedure> NirbelProcedures();
std::vector<Procedure> DeviceRunProcedures();

inline constexpr std::vector<Procedure> (*kFamilies[])() = {
    TrimPotProcedures,
    NirbelProcedures,
    DeviceRunProcedures,
};

}  // namespace host
