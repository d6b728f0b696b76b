/*
 * Offers the three option screens and a way back, passing the stored return screen on to whichever
 * comes next. Each button becomes an exit in activate, and next picks the follower by the exit
 * code after the window has slid out.
 */
#include "game/screens/options_menu_screen.h"

#include "game/screens/controls_options_screen.h"
#include "game/screens/graphics_options_screen.h"
#include "game/screens/sound_options_screen.h"

namespace ferrovane {
namespace {

enum Exit { Graphics = 1, Sound, Controls, Back };

constexpr float kHiddenY = -226;

struct Widgets {
    MenuWindow window;
    UiButton& graphics = window.addButton("IDR_GRAPHICS", 18);
    UiButton& sound = window.addButton("IDR_SOUND", 68);
    UiButton& controls = window.addButton("IDR_CONTROLS", 118);
    UiButton& back = window.addButton("IDR_BACK", 168);
};

} // namespace

OptionsMenuScreen::OptionsMenuScreen(GameApp& app, ScreenPtr returnScreen)
    : MenuScreen(app, kHiddenY), returnScreen_(std::move(returnScreen))
{
}

void OptionsMenuScreen::activate()
{
    const Widgets& widgets = open<Widgets>(app().uiString("IDR_OPTIONS"));
    addExit(widgets.graphics, Graphics);
    addExit(widgets.sound, Sound);
    addExit(widgets.controls, Controls);
    addBackExit(widgets.back, Back);
}

// Every branch moves returnScreen_ away, so this object has no screen left to return to afterwards
// and must be asked only once.
ScreenPtr OptionsMenuScreen::next(ScreenPtr&)
{
    hideWindow();
    switch (exitCode()) {
    case Graphics:
        return std::make_unique<GraphicsOptionsScreen>(app(), std::move(returnScreen_));
    case Sound:
        return std::make_unique<SoundOptionsScreen>(app(), std::move(returnScreen_));
    case Controls:
        return std::make_unique<ControlsOptionsScreen>(app(), std::move(returnScreen_));
    // Back, by its button or the escape key, ends up here.
    default:
        return std::move(returnScreen_);
    }
}

} // namespace ferrovane
