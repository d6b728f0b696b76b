/*
 * Opens the pause menu's window, ties each button to an exit code and decides in next() what
 * follows. The round's screen is held here throughout: resuming gives it back, Options and Quit
 * pass it on inside a new pause menu, and the other exits only read its mode and package. Resuming
 * takes two steps, as onEffectDone() first waits for the window's slide and then for the
 * background's.
 */
#include "game/screens/game_menu_screen.h"

#include "game/screens/game_screen.h"
#include "game/screens/options_menu_screen.h"
#include "game/screens/screen_flow.h"

namespace ferrovane {
namespace {

enum Exit { MainMenu = 1, Options, Quit, Resume, Restart };

constexpr float kHiddenY = -700;
constexpr float kButtonWidth = 400;

struct Widgets {
    explicit Widgets(GameApp& app) : window(app, u"Main menu") {}

    // Has to stay the first member: the buttons below are added to it as they are initialised, in
    // the order of declaration.
    MenuWindow window;
    UiButton& resume = window.addButton("IDR_RESUME", 18, kButtonWidth);
    UiButton& restart = window.addButton("IDR_RESTART", 68, kButtonWidth);
    UiButton& mainMenu = window.addButton("IDR_MAIN_MENU", 118, kButtonWidth);
    UiButton& options = window.addButton("IDR_OPTIONS", 168, kButtonWidth);
    UiButton& quit = window.addButton("IDR_QUIT", 218, kButtonWidth);
};

} // namespace

GameMenuScreen::GameMenuScreen(GameApp& app, std::unique_ptr<GameScreen> heldGame)
    : MenuScreen(app, kHiddenY), heldGame_(std::move(heldGame))
{
}

GameMenuScreen::~GameMenuScreen() = default;

void GameMenuScreen::activate()
{
    const Widgets& widgets = open<Widgets>(app().uiString("IDR_GAME_MENU"));
    addBackExit(widgets.resume, Resume);
    addExit(widgets.restart, Restart);
    addExit(widgets.mainMenu, MainMenu);
    addExit(widgets.options, Options);
    addExit(widgets.quit, Quit);
}

// The round goes on only when the background has followed the menu out of view.
void GameMenuScreen::onEffectDone(UiElement& element, int tag)
{
    if (isBackground(element)) {
        setExitCode(Resume);
    } else if (tag == Resume) {
        app().background().titleLabel.setText(u"");
        slideBackgroundOut(Resume);
    } else {
        MenuScreen::onEffectDone(element, tag);
    }
}

// A round that is not handed on ends with this menu.
ScreenPtr GameMenuScreen::next(ScreenPtr&)
{
    // Handled before hideWindow(), so this path does not hide the menu's window itself.
    if (exitCode() == Quit)
        return confirmQuit(app(), handOver());

    hideWindow();
    switch (exitCode()) {
    case MainMenu:
        return returnToLevelSelect(app(), heldGame_->gameMode());
    case Options:
        return std::make_unique<OptionsMenuScreen>(app(), handOver());
    case Restart:
        return startLevel(app(), heldGame_->levelPackage(), heldGame_->gameMode());
    default:
        return std::move(heldGame_);
    }
}

// Leaves heldGame_ null. The main menu and restart cases of next() read through that pointer, so
// no exit may be worked out after this call.
ScreenPtr GameMenuScreen::handOver()
{
    return std::make_unique<GameMenuScreen>(app(), std::move(heldGame_));
}

} // namespace ferrovane
