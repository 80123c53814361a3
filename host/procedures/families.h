#pragma once

#include <vector>

#include "host/procedure.h"

// The procedures, one table to a file.
namespace host {

std::vector<Procedure> TrimPotProcedures();

inline constexpr std::vector<Procedure> (*kFamilies[])() = {
    TrimPotProcedures,
};

}  // namespace host
