#pragma once

#include "launcher/options.h"

namespace ferrovane::launcher {

/// Runs the game from start to end, and answers whether all went well; a run that failed has said why in its
/// last words. Throws the reason when it cannot go on.
bool runGame(const Options& options);

} // namespace ferrovane::launcher
