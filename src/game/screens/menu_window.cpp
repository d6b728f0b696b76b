/*
 * Creates a menu's window inside the background window and makes controls as its children, looking
 * up their captions as UI strings.
 */
#include "game/screens/menu_window.h"

#include "base/asked_names.h"
#include "game/app/game_app.h"

namespace ferrovane {

// Whoever shows the window slides it in, so where it begins does not matter.
MenuWindow::MenuWindow(GameApp& app) : MenuWindow(app, u"Menu") {}

MenuWindow::MenuWindow(GameApp& app, std::u16string_view title)
    : app_(app), window_(createWindow(title, {0, 0, 1600, 1200}, &app.background().window))
{
}

MenuWindow::MenuWindow(GameApp& app, float height) : MenuWindow(app)
{
    // The backdrop begins 30 to the left of kColumn and runs to the right edge: 1600 - 744 makes
    // it 856 wide.
    constexpr float kLeft = 744;
    window_.addBackdrop({kLeft, 0, 1600 - kLeft, height}, askedTexture("ui/menu_backdrop"));
}

UiButton& MenuWindow::addButton(std::string_view caption, float y, float width) const
{
    return createButton(app_.uiString(caption), {kColumn, y, width, kButtonHeight}, &window_,
                        {.caption = true});
}

UiCheckbox& MenuWindow::addCheckbox(std::string_view caption, UiRect rect) const
{
    return createCheckbox(app_.uiString(caption), rect, &window_);
}

UiLabel& MenuWindow::addLabel(std::string_view caption, UiRect rect, std::string_view font,
                              float fontSize) const
{
    return createLabel(app_.uiString(caption), rect, font, fontSize, &window_);
}

UiLabel& MenuWindow::addHeading(std::string_view caption, float y, float width) const
{
    return addLabel(caption, {kColumn, y, width, 35}, kBoldFont);
}

UiScrollbar& MenuWindow::addSlider(Vec2 position, unsigned range, float thumbWidth) const
{
    // A slider placed at kColumn ends at 774 + 768 = 1542, inside the 1600 of the window.
    constexpr float kLength = 768;
    UiScrollbar& slider =
        createScrollbar(u"Slider", position, kLength, &window_, {.frame = true, .thumbCaption = true});
    slider.setThumbSize(thumbWidth);
    slider.setRange(range);
    return slider;
}

} // namespace ferrovane
