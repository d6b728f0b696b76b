#pragma once

#include "game/core/platform.h"

namespace ferrovane {

/// The bare name of one of the player's own files: the user's name, or "ui" without one, and the suffix.
/// Whatever the account is called, the name holds no folder.
std::string userFileName(std::string_view suffix, std::string user = userName());

} // namespace ferrovane
