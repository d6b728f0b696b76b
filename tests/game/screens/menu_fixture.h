/*
 * Boots the game on bare level files and moves between its screens as a player does, by clicking
 * captions or pressing escape. Each step waits for the expected screen before it returns, so steps
 * can be chained without waits of their own. Tests of the menus use it directly.
 */
#pragma once

#include "game/screens/game_menu_screen.h"
#include "game/screens/game_screen.h"
#include "game/screens/level_select_screen.h"
#include "game/screens/main_menu_screen.h"
#include "game/screens/options_menu_screen.h"
#include "game/screens/play_menu_screen.h"
#include "support/game_host.h"

#include <gtest/gtest.h>

namespace ferrovane::test {

/// The game on empty scenes, worked with the mouse and the keyboard.
struct MenuFixture : testing::Test, GameHost {
    void boot(const std::vector<std::string>& levels = {"training", "level001", "level002"})
    {
        // The files must be in place before the game starts and reads them.
        writeBareGame(data, levels);
        start();
        await<MainMenuScreen>();
    }

    template <typename Kind>
    void go(std::string_view captionId)
    {
        click(captionId);
        await<Kind>();
    }

    template <typename Kind>
    void escapeTo()
    {
        play("key escape");
        await<Kind>();
    }

    void chooseMode(std::string_view captionId)
    {
        go<PlayMenuScreen>("IDR_START_GAME");
        go<LevelSelectScreen>(captionId);
    }

    void pauseTraining()
    {
        chooseMode("IDR_TIME_ATTACK");
        go<GameScreen>("IDR_START");
        escapeTo<GameMenuScreen>();
    }

    static bool isTitled(std::string_view id)
    {
        return app().background().titleLabel.text() == app().uiString(id);
    }
    // Throws std::bad_cast unless a round is the current screen, so wait for the game's screen
    // before calling it.
    static const GameScreen& round() { return dynamic_cast<GameScreen&>(*app().currentScreen()); }
};

} // namespace ferrovane::test
