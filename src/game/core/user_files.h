#pragma once

#include "base/player_files.h"
#include "game/core/platform.h"

namespace ferrovane {

/// Of the account that runs the game.
inline std::string userFileName(std::string_view suffix)
{
    return userFileName(suffix, userName());
}

} // namespace ferrovane
