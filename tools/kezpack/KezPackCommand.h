// The kezpack command: making, listing and unpacking .kez archives, and converting pictures
// between .keh and BMP.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kezpack {

// Runs one command (args without the program name); 0 on success, 1 on failure, 2 on a usage
// error. Messages name the file and the reason. The library's own reports go to standard error.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kezpack
