/*
 * Builds the chains of screens that several places share. Each scene change is a loading screen
 * that holds the screen to follow it, and the menus and the levels differ only in title, package
 * and follower. startLevel checks the level first and falls back to the menu chain.
 */
#include "game/screens/screen_flow.h"

#include "game/screens/game_screen.h"
#include "game/screens/level_select_screen.h"
#include "game/screens/loading_screen.h"
#include "game/screens/main_menu_screen.h"
#include "game/screens/yes_no_dialog_screen.h"

namespace ferrovane {
namespace {

/// Every scene needs the train models, which went with the scene before it.
ScreenPtr loadScene(GameApp& app, std::u16string title, std::string_view packageName, ScreenPtr follower)
{
    // The follower is already constructed when loading starts, so its constructor cannot count on
    // anything from these packages.
    auto loading = std::make_unique<LoadingScreen>(app, std::move(title), std::move(follower));
    loading->addPackage(app.trainPackage());
    loading->addPackage(packageName);
    return loading;
}

ScreenPtr loadMenuScene(GameApp& app, ScreenPtr menu)
{
    return loadScene(app, app.uiString("IDR_MAIN_MENU"), kIntroPackage, std::move(menu));
}

} // namespace

ScreenPtr makeFirstScreen(GameApp& app)
{
    return loadMenuScene(app, std::make_unique<MainMenuScreen>(app, true));
}

ScreenPtr returnToLevelSelect(GameApp& app, GameMode mode)
{
    return loadMenuScene(app, std::make_unique<LevelSelectScreen>(app, mode));
}

ScreenPtr startLevel(GameApp& app, std::string_view packageName, GameMode mode)
{
    const LevelRecord* level = app.levels().findLevelByPackage(packageName);
    // Checked before the record is used below, as the lookup gives null for an unknown package.
    if (!level || !level->enabled)
        return returnToLevelSelect(app, mode);
    return loadScene(app, level->displayName, level->packageName,
                     std::make_unique<GameScreen>(app, *level, mode));
}

ScreenPtr confirmQuit(GameApp& app, ScreenPtr noScreen)
{
    // The null stands for the yes answer, and ends the game instead of opening a screen.
    return std::make_unique<YesNoDialogScreen>(app, app.uiString("IDR_QUIT"), app.uiString("IDR_AYS"),
                                               nullptr, std::move(noScreen));
}

} // namespace ferrovane
