#pragma once

#include "base/vector.h"
#include "game/core/level_record.h"
#include "support/program.h"

namespace ferrovane::test {

/// The run ended well, logged nothing but information (so no missing file and no data error) and, wherever
/// its script said `labels`, lacked no UI string.
void expectCleanRun(const Outcome& outcome);

/// Plays the script through the real launcher and module on the starter data, and expects a clean run.
Outcome playThrough(const TempFolder& user, std::string_view script,
                    const std::vector<std::string>& moreOptions = {});

/// Writes a settings file that opens every starter level.
void unlockEveryLevel(const TempFolder& user);

/// Pieces of script, to be joined with +. Each ends when the screen that it leads to has come to rest.
namespace script {

std::string click(Vec2 point);
/// On the line of a menu that has that `y` in its window.
std::string clickMenu(float y);

/// From the program's start.
std::string toMainMenu();
/// From the main menu.
std::string toLevelSelect(GameMode mode);
// In the level select.
std::string selectNextLevel();
std::string startLevel();
/// From play.
std::string pause();

} // namespace script

} // namespace ferrovane::test
