#pragma once

#include "launcher/options.h"

namespace ferrovane::launcher {

/// Runs the game from start to end. Throws the reason when the run fails.
void runGame(const Options& options);

} // namespace ferrovane::launcher
