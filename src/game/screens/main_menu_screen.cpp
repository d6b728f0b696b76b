/*
 * Opens the main menu and maps its three buttons to the screens that follow. The base class turns
 * a click into an exit code once the window has slid out, and next then chooses by that code.
 */
#include "game/screens/main_menu_screen.h"

#include "game/screens/options_menu_screen.h"
#include "game/screens/play_menu_screen.h"
#include "game/screens/screen_flow.h"

namespace ferrovane {
namespace {

enum Exit { Play = 1, Options, Quit };

constexpr float kHiddenY = -226;
constexpr float kButtonWidth = 800;

struct Widgets {
    MenuWindow window;
    UiButton& start = window.addButton("IDR_START_GAME", 18, kButtonWidth);
    UiButton& options = window.addButton("IDR_OPTIONS", 68, kButtonWidth);
    UiButton& quit = window.addButton("IDR_QUIT", 118, kButtonWidth);
};

} // namespace

MainMenuScreen::MainMenuScreen(GameApp& app, bool first) : MenuScreen(app, kHiddenY), first_(first) {}

void MainMenuScreen::activate()
{
    const Widgets& widgets = open<Widgets>(app().uiString("IDR_MAIN_MENU"));
    addExit(widgets.start, Play);
    addExit(widgets.options, Options);
    // The escape key acts like the quit button.
    addBackExit(widgets.quit, Quit);
    widgets.start.setFocus(false);
    if (first_)
        app().music().countMusicTracks();
}

ScreenPtr MainMenuScreen::next(ScreenPtr&)
{
    // The main menu handed on here, as below for the options, is a new one with first_ false, so
    // returning to it does not count the music tracks again.
    if (exitCode() == Quit)
        return confirmQuit(app(), std::make_unique<MainMenuScreen>(app()));

    hideWindow();
    if (exitCode() == Play)
        return std::make_unique<PlayMenuScreen>(app());
    return std::make_unique<OptionsMenuScreen>(app(), std::make_unique<MainMenuScreen>(app()));
}

} // namespace ferrovane
