#pragma once
// The subcommands of `bakeline` that draw: `play` (the game in a window) and `shot` (one picture
// of a level without a display), and the pictures of `sim --screenshots`. They live apart from the
// headless command line so that it needs no GL, EGL or window system.
#include "app/headless/cli/Commands.h"

namespace app {

CommandRun AddPlayCommand(CLI::App& app, Io& io);
CommandRun AddShotCommand(CLI::App& app, Io& io);

// Everything above, as the command line takes it.
CliExtensions PictureExtensions();

} // namespace app
