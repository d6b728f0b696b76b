/*
 * Lets the player set the sound and music volumes with two sliders. activate shows the stored
 * values, onInput passes each change on to the app's volumes, and next returns to the options
 * menu.
 */
#include "game/screens/sound_options_screen.h"

#include "base/format.h"
#include "game/screens/options_menu_screen.h"

namespace ferrovane {
namespace {

constexpr int kBack = 1;
constexpr float kHiddenY = -400;

UiScrollbar& addVolume(const MenuWindow& window, std::string_view caption, float y)
{
    window.addHeading(caption, y, 400);
    // The slider sits 40 units below its heading: for the music, 108 + 40 = 148.
    return window.addSlider({MenuWindow::kColumn, y + 40}, Volumes::kFull);
}

void showVolume(UiScrollbar& slider, int volume)
{
    // Value and thumb text are set together, so that the percentage always matches the slider's
    // place: 70 reads "70%".
    slider.setScrollbarValue(volume);
    slider.setScrollbarThumbText(formatWideString(u"%d%%", {volume}));
}

} // namespace

struct SoundOptionsScreen::Widgets {
    // Must come first, since the initialisers below add their widgets to it.
    MenuWindow window;
    UiScrollbar& sound = addVolume(window, "IDR_SND_VOLUME", 18);
    UiScrollbar& music = addVolume(window, "IDR_MSC_VOLUME", 108);
    UiButton& back = window.addButton("IDR_BACK", 210);
};

SoundOptionsScreen::SoundOptionsScreen(GameApp& app, ScreenPtr returnScreen)
    : MenuScreen(app, kHiddenY), returnScreen_(std::move(returnScreen))
{
}

void SoundOptionsScreen::activate()
{
    widgets_ = &open<Widgets>(app().uiString("IDR_OPTIONS_SND"));
    addBackExit(widgets_->back, kBack);
    showVolume(widgets_->sound, app().volumes().soundVolume());
    showVolume(widgets_->music, app().volumes().musicVolume());
}

ScreenPtr SoundOptionsScreen::next(ScreenPtr&)
{
    hideWindow();
    // The options menu needs the screen it was opened from, so that is handed back to it. The move
    // leaves returnScreen_ empty, and next can do this only once.
    return std::make_unique<OptionsMenuScreen>(app(), std::move(returnScreen_));
}

void SoundOptionsScreen::onInput(const HostEvent& event)
{
    if (isValueChangeOf(event, widgets_->sound)) {
        // The slider reports its new value in param; showing it again brings the thumb's text up
        // to date.
        showVolume(widgets_->sound, event.param);
        app().volumes().setSoundVolume(event.param);
    } else if (isValueChangeOf(event, widgets_->music)) {
        showVolume(widgets_->music, event.param);
        app().volumes().setMusicVolume(event.param);
    }
}

} // namespace ferrovane
