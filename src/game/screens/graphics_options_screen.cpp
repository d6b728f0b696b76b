/*
 * Offers the display modes on a slider whose position is an index into modes_, and resizes the
 * window only on Apply or OK. A click on the colour depth box filters the list anew, after which
 * the slider and its text are set to match. The advanced page takes this same screen over and
 * brings it back through resume(), while the other exits build a new options menu and pass
 * returnScreen_ on to it.
 */
#include "game/screens/graphics_options_screen.h"

#include "base/format.h"
#include "game/screens/advanced_graphics_screen.h"
#include "game/screens/options_menu_screen.h"

namespace ferrovane {
namespace {

enum Exit { Done = 1, Advanced };

constexpr float kHiddenY = -525;
constexpr std::string_view kTitle = "IDR_OPTIONS_GFX";

} // namespace

// The order of the members matters: the window needs app, and everything below is added to the
// window.
struct GraphicsOptionsScreen::Widgets {
    GameApp& app;
    MenuWindow window{app, 570};
    UiLabel& heading = window.addHeading("IDR_RESOLUTION", 18, 256);
    UiScrollbar& resolution = window.addSlider({771, 58}, 0);
    UiCheckbox& lowColours = window.addCheckbox("IDR_16B", {776, 108, 400, 35});
    UiCheckbox& fullScreen = window.addCheckbox("IDR_FULLSCR", {776, 148, 400, 35});
    UiLabel& quality = window.addHeading("IDR_GRAPHICS_MESSAGE", 200, 768);
    UiButton& advanced = window.addButton("IDR_ADVANCED", 240);
    UiButton& apply = window.addButton("IDR_APPLY", 375);
    UiButton& ok = window.addButton("IDR_OK", 425);
    UiButton& back = window.addButton("IDR_BACK", 475);
};

GraphicsOptionsScreen::GraphicsOptionsScreen(GameApp& app, ScreenPtr returnScreen)
    : MenuScreen(app, kHiddenY), returnScreen_(std::move(returnScreen))
{
}

void GraphicsOptionsScreen::activate()
{
    widgets_ = &open<Widgets>(app().uiString(kTitle));
    addExit(widgets_->advanced, Advanced);
    addExit(widgets_->ok, Done);
    addBackExit(widgets_->back, Done);
    showQuality();

    const WindowMode window = app().display().current();
    // The colour depth can be chosen only in full screen. A click on the full screen box applies
    // the same rule in onInput().
    widgets_->lowColours.setEnabled(window.fullScreen);
    widgets_->lowColours.setChecked(window.lowColours);
    widgets_->fullScreen.setChecked(window.fullScreen);
    // Comes last because it reads the colour depth box that has just been ticked or cleared.
    buildDisplayModeList();
}

// The advanced page may have changed the quality.
void GraphicsOptionsScreen::resume()
{
    // Neither the boxes nor the list are set again here, so choices that were not applied yet are
    // kept.
    slideIn(app().uiString(kTitle));
    showQuality();
    MenuScreen::resume();
}

void GraphicsOptionsScreen::deactivate()
{
    if (exitCode() != Advanced)
        MenuScreen::deactivate();
}

ScreenPtr GraphicsOptionsScreen::next(ScreenPtr& self)
{
    hideWindow();
    if (exitCode() == Advanced)
        return std::make_unique<AdvancedGraphicsScreen>(app(), releaseSelf(*this, self));
    return std::make_unique<OptionsMenuScreen>(app(), std::move(returnScreen_));
}

// OK both applies and leaves: activate() registered its exit, and the click is seen here as well.
// Back has the same exit code but applies nothing.
void GraphicsOptionsScreen::onInput(const HostEvent& event)
{
    if (isValueChangeOf(event, widgets_->resolution))
        showChosenMode();
    else if (isClickOn(event, &widgets_->lowColours))
        buildDisplayModeList();
    else if (isClickOn(event, &widgets_->fullScreen))
        widgets_->lowColours.setEnabled(widgets_->fullScreen.isChecked());
    else if (isClickOn(event, &widgets_->apply) || isClickOn(event, &widgets_->ok))
        apply();
}

void GraphicsOptionsScreen::showQuality() const
{
    std::u16string message = app().uiString("IDR_GRAPHICS_MESSAGE");
    if (const QualityPreset preset = app().quality().preset(); preset != QualityPreset::NotChosen)
        message += app().uiString(kQualityPresetNames[static_cast<int>(preset)]);
    widgets_->quality.setText(message);
}

void GraphicsOptionsScreen::buildDisplayModeList()
{
    WindowMode wanted = app().display().current();
    wanted.lowColours = widgets_->lowColours.isChecked();
    modes_ = app().display().displayModes();
    std::erase_if(modes_,
                  [&](const DisplayMode& mode) { return mode.bitsPerPixel != wanted.bitsPerPixel(); });
    // Twelve modes give the positions 0 to 11. The empty list needs its own case, since size() is
    // unsigned and 0 - 1 would wrap round to a huge number.
    widgets_->resolution.setRange(modes_.empty() ? 0 : modes_.size() - 1);

    // Captures wanted by reference, so the second search sees the size that the fallback may have
    // put there.
    const auto isWanted = [&](const DisplayMode& mode) { return wanted.matches(mode); };
    if (std::ranges::none_of(modes_, isWanted))
        wanted.fallBackToStandardSize();
    // When even the standard size is not listed, the slider is not moved.
    if (const auto mode = std::ranges::find_if(modes_, isWanted); mode != modes_.end())
        widgets_->resolution.setScrollbarValue(mode - modes_.begin());
    // Needed even if the slider did not move, as the same position may now stand for another mode.
    showChosenMode();
}

const DisplayMode* GraphicsOptionsScreen::chosenMode() const
{
    return modes_.empty() ? nullptr : &modes_[widgets_->resolution.value()];
}

void GraphicsOptionsScreen::showChosenMode() const
{
    const DisplayMode* mode = chosenMode();
    widgets_->resolution.setScrollbarThumbText(mode ? formatWideString(u"%dx%d", {mode->width, mode->height})
                                                    : u"-");
}

void GraphicsOptionsScreen::apply() const
{
    const DisplayMode* mode = chosenMode();
    if (!mode)
        return;
    const WindowMode chosen{mode->width, mode->height, widgets_->lowColours.isChecked(),
                            widgets_->fullScreen.isChecked()};
    // Pressing OK with nothing changed leaves the window alone.
    if (chosen != app().display().current())
        app().display().resizeWindow(chosen);
}

} // namespace ferrovane
