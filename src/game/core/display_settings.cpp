/*
 * Keeps the window mode that the player chose, carries it to and from the settings file, and opens
 * or resizes the window through engine commands. listDisplayModes has to run before openWindow,
 * because the choice of a mode is checked against that list. When the wanted mode is not offered,
 * the stored choice itself is changed step by step until one fits.
 */
#include "game/core/display_settings.h"

#include "base/format.h"
#include "game/core/module.h"
#include "game/core/settings_file.h"

#include <algorithm>

namespace ferrovane {
namespace {

constexpr std::string_view kWidthKey = "RES_W";
constexpr std::string_view kHeightKey = "RES_H";
constexpr std::string_view kLowColoursKey = "LOWCOLORS";
constexpr std::string_view kFullScreenKey = "FULL SCREEN";

DisplayMode displayModeOf(const WindowMode& window)
{
    return {window.width, window.height, window.bitsPerPixel()};
}

std::string windowArguments(const DisplayMode& mode, bool fullScreen)
{
    return formatString("%d %d %d %s", mode.width, mode.height, mode.bitsPerPixel,
                        fullScreen ? "true" : "false");
}

} // namespace

bool WindowMode::matches(const DisplayMode& mode) const
{
    return mode.width == width && mode.height == height && mode.bitsPerPixel == bitsPerPixel();
}

bool WindowMode::fallBackToStandardSize()
{
    // One matching side is enough to refuse, so 800 x 1200 is left alone. The refusal also lets
    // the loop in chooseMode move on to its next step, since a second call always returns false.
    if (width == kStandardWidth || height == kStandardHeight)
        return false;
    width = kStandardWidth;
    height = kStandardHeight;
    return true;
}

void DisplaySettings::listDisplayModes()
{
    // The first call, with no room to write, only gives the number of modes; the second fills the
    // list. A negative number counts as none.
    displayModes_.assign(std::max(host().graphics().displayModes({}), 0), {});
    host().graphics().displayModes(displayModes_);
}

void DisplaySettings::load(const SettingsFile& settings)
{
    // A key that is missing leaves the present value as it is.
    window_.width = settings.getSettingInt(kWidthKey).value_or(window_.width);
    window_.height = settings.getSettingInt(kHeightKey).value_or(window_.height);
    window_.lowColours = settings.getSettingBool(kLowColoursKey).value_or(window_.lowColours);
    window_.fullScreen = settings.getSettingBool(kFullScreenKey).value_or(window_.fullScreen);
    wasLoaded_ = true;
}

void DisplaySettings::save(SettingsFile& settings) const
{
    // A start-up that failed before the window was read from the settings would otherwise store the
    // defaults over the player's choice.
    if (!wasLoaded_)
        return;
    settings.setSettingInt(kWidthKey, window_.width);
    settings.setSettingInt(kHeightKey, window_.height);
    settings.setSettingInt(kLowColoursKey, window_.lowColours);
    settings.setSettingInt(kFullScreenKey, window_.fullScreen);
}

WindowMode DisplaySettings::current() const
{
    const WindowState state = host().graphics().currentWindow();
    return {state.width, state.height, state.bitsPerPixel == 16, state.fullScreen};
}

void DisplaySettings::openWindow()
{
    // Runs first because it may change window_, and a later save then stores the changed mode.
    const DisplayMode mode = chooseMode();
    hostEngine().execute("wnd_open \"Ferrovane\" FV " + windowArguments(mode, window_.fullScreen) + " 24 0");
}

void DisplaySettings::resizeWindow(const WindowMode& mode)
{
    window_ = mode;
    hostEngine().execute("wnd_resize " + windowArguments(displayModeOf(mode), mode.fullScreen));
    hostEngine().execute("vsync on");
}

DisplayMode DisplaySettings::chooseMode()
{
    const auto isWanted = [this](const DisplayMode& mode) { return window_.matches(mode); };
    // Without any match, 1920 x 1080 in 32 bits becomes 800 x 600 in 32 bits, then 800 x 600 in 16
    // bits, and then the first mode listed.
    while (std::ranges::none_of(displayModes_, isWanted)) {
        if (window_.fallBackToStandardSize())
            continue;
        // The last resort is returned without being stored in window_. An empty list gives the
        // default mode, 800 x 600 in 32 bits.
        if (window_.lowColours)
            return displayModes_.empty() ? displayModeOf({}) : displayModes_.front();
        window_.lowColours = true;
    }
    return displayModeOf(window_);
}

} // namespace ferrovane
