#pragma once
// `bakeline balance`: the makers' balance report (many played runs per level, by players of several
// skills, in numbers and pictures), its shards and their merge.
#include "app/headless/cli/Commands.h"

namespace app {

CommandRun AddBalanceCommand(CLI::App& app, Io& io);

} // namespace app
