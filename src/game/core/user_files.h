#pragma once

#include "base/player_files.h"

#include <string>

namespace ferrovane {

/// The account that names the player's settings and scores, asked of the system once for both, so that they
/// never go by two names.
const Account& playersAccount();

/// The bare name of one of the player's files that carries the account's name ("NAME_settings.dat"); empty
/// when the system could not tell the name, and then there is no such file to read or to save.
std::string accountFileName(std::string_view suffix);

/// Whether the player's file of that name could be read, else whether it was missing. One that is there but
/// could not be read is logged as kept: it must not be replaced, and so what this run changes in it is lost.
bool mayReplacePlayersFile(bool wasRead, const std::string& name, const char* what, const char* lost);

/// Whether a player's file that was read and found damaged (the fault says how, as "is cut short") may be
/// replaced: only once its copy is made beside it. Either way the log says so.
bool setAsideDamagedFile(const std::string& name, const char* what, const char* fault, const char* lost);

} // namespace ferrovane
