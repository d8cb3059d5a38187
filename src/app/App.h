#pragma once
// The tideshift program: from a parsed command line to a finished run.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace ts {

// Returns the process exit status: 0 done, 1 a scenario check failed, 2 a usage or input error.
int runApp(const Options& options, std::ostream& out, std::ostream& err);
// Parses then runs; what main() does.
int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ts
