#pragma once

#include "game/app/screen.h"
#include "game/core/level_record.h"

namespace ferrovane {

// The stretches of the way through the screens that begin in more than one place.

/// Loads the scene behind the menus, and opens the main menu.
ScreenPtr makeFirstScreen(GameApp& app);

/// Loads the scene behind the menus, and opens the level select.
ScreenPtr returnToLevelSelect(GameApp& app, GameMode mode);

/// Loads the level and plays it. For a level that is locked or unknown, returns to the level select.
ScreenPtr startLevel(GameApp& app, std::string_view packageName, GameMode mode);

/// Asks whether to end the game; a no leads to that screen.
ScreenPtr confirmQuit(GameApp& app, ScreenPtr noScreen);

} // namespace ferrovane
