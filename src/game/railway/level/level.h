#pragma once

#include "game/railway/level/spawn_mode.h"

#include <string_view>

namespace ferrovane {

class LevelHud;

/// Brings the railway of the loaded scene to life, and starts the level's clock.
/// False, with a log line, when the package has no track definition file.
bool loadLevel(std::string_view wagonset, std::string_view packageName, SpawnMode mode, LevelHud* hud);

/// One frame. The level stands still while nobody calls it.
void updateLevel();

/// Forgets the level. It must come before the scene is released.
void unloadLevel();

} // namespace ferrovane
