#pragma once

#include "game/core/platform.h"

namespace ferrovane {

/// The bare name of one of the player's own files: the user's name, or "ui" without one, and the suffix.
/// Whatever the account is called, the name holds no folder.
std::string userFileName(std::string_view suffix, std::string user = userName());

/// Whether the player's file of that name could be read, else whether it was missing. One that is there but
/// could not be read is logged as kept: it must not be replaced, and so what this run changes in it is lost.
bool mayReplacePlayersFile(bool wasRead, const std::string& name, const char* what, const char* lost);

} // namespace ferrovane
