/*
 * Shows a window with one button for each game mode and one to go back. The pressed button's exit
 * code decides in next between the main menu and the level select, which receives the mode.
 */
#include "game/screens/play_menu_screen.h"

#include "game/screens/level_select_screen.h"
#include "game/screens/main_menu_screen.h"

namespace ferrovane {
namespace {

/// The exits of the modes follow FirstMode in the order of GameMode.
enum Exit { Back = 1, FirstMode };

constexpr float kHiddenY = -430;
constexpr float kModeWidth = 826;

struct Widgets {
    MenuWindow window;
    // The order must be that of GameMode, because activate numbers the buttons by position.
    std::array<UiButton*, 4> modes{
        &window.addButton("IDR_TIME_ATTACK", 18, kModeWidth),
        &window.addButton("IDR_CHECK_POINT", 68, kModeWidth),
        &window.addButton("IDR_FREE_RUN", 118, kModeWidth),
        &window.addButton("IDR_NEW_FREE_RUN", 168, kModeWidth),
    };
    UiButton& back = window.addButton("IDR_BACK", 368, 512);
};

} // namespace

PlayMenuScreen::PlayMenuScreen(GameApp& app) : MenuScreen(app, kHiddenY) {}

void PlayMenuScreen::activate()
{
    const Widgets& widgets = open<Widgets>(app().uiString("IDR_PLAY_MENU"));
    for (int exit = FirstMode; const UiButton* mode : widgets.modes)
        addExit(*mode, exit++);
    addBackExit(widgets.back, Back);
}

ScreenPtr PlayMenuScreen::next(ScreenPtr&)
{
    hideWindow();
    if (exitCode() == Back)
        return std::make_unique<MainMenuScreen>(app());
    // Undoes the numbering of activate: the third mode button leaves with 4, and 4 - 2 is the
    // GameMode of value 2.
    return std::make_unique<LevelSelectScreen>(app(), static_cast<GameMode>(exitCode() - FirstMode));
}

} // namespace ferrovane
