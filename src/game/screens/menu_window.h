#pragma once

#include "game/ui/button.h"
#include "game/ui/checkbox.h"
#include "game/ui/label.h"
#include "game/ui/scrollbar.h"

namespace ferrovane {

class GameApp;

/// The container that a menu's widgets hang in, inside the background window, and the makers of those
/// widgets. Captions are the ids of UI strings. The tab and arrow keys walk the controls in the order in
/// which they were added.
class MenuWindow {
public:
    /// The left edge of every menu.
    static constexpr float kColumn = 774;
    static constexpr float kButtonWidth = 256;
    static constexpr float kButtonHeight = 45;

    /// Not explicit, so that a struct of widgets that begins with one can be initialised with the
    /// application.
    MenuWindow(GameApp& app);
    /// Titled, although a menu's window shows no title.
    MenuWindow(GameApp& app, std::u16string_view title);
    /// With a dark backdrop of that height, for a menu that reaches below the background's picture.
    MenuWindow(GameApp& app, float height);

    UiElement& element() const { return window_; }

    UiButton& addButton(std::string_view caption, float y, float width = kButtonWidth) const;
    UiCheckbox& addCheckbox(std::string_view caption, UiRect rect) const;
    UiLabel& addLabel(std::string_view caption, UiRect rect, std::string_view font, float fontSize = 0) const;
    /// A label in the bold font.
    UiLabel& addHeading(std::string_view caption, float y, float width) const;
    /// From 0 to the range, with a caption on its thumb.
    UiScrollbar& addSlider(Vec2 position, unsigned range, float thumbWidth = 200) const;

private:
    const GameApp& app_;
    UiElement& window_;
};

} // namespace ferrovane
