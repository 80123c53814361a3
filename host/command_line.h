#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace host {

// The tovcal command. Returns its exit status: 0 for a pass, 1 for a failure or a cancel, and 2,
// with one line on `errors`, for a wrong command line or a file that cannot be used.
int RunCommand(const std::vector<std::string>& arguments, std::ostream& output,
               std::ostream& errors);

}  // namespace host
