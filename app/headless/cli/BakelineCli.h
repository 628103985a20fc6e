#pragma once
#include "app/headless/cli/Commands.h"

namespace app {

// Parses the arguments and runs the subcommand they name.
int RunBakeline(int argc, const char* const* argv, Io io, const CliExtensions& extensions = {});

} // namespace app
