#pragma once

#include "game/app/game_app.h"
#include "game/screens/menu_window.h"

namespace ferrovane {

/// A screen whose window slides down from above the background, and up again when the player has chosen.
/// From the moment that it starts to leave it takes no more input, so it leaves by one exit only.
class MenuScreen : public Screen {
public:
    void onEvent(const HostEvent& event) final;
    void onEffectDone(UiElement& element, int tag) override;

protected:
    /// The tag of the slide in. That of a slide out is its exit code, which is positive.
    static constexpr int kSlideInTag = kNoEffectTag;

    /// hiddenY is where the window is out of sight.
    MenuScreen(GameApp& app, float hiddenY) : Screen(app), hiddenY_(hiddenY) {}

    /// Activates the screen: builds or shows the widgets of its kind, slides them in and sets the title.
    /// The struct's first member is the MenuWindow `window`.
    template <typename Widgets>
    Widgets& open(std::u16string_view title)
    {
        // After a level the HUD has the focus, and a window inside an unfocused one hears no keys.
        app().background().window.setFocus(false);
        Widgets& widgets = app().widgets().get<Widgets>(app());
        window_ = &widgets.window.element();
        slideIn(title);
        Screen::activate();
        return widgets;
    }

    /// Shows the window again, for a screen that has been open before.
    void slideIn(std::u16string_view title);
    /// Ends the screen's other tweens and slides the window out; then the exit code is set.
    void leave(int exit);
    /// A click on the button leaves by that exit. Called in activate.
    void addExit(const UiButton& button, int exit) { exits_.push_back({&button, exit}); }
    /// The same for the button that the escape key stands for.
    void addBackExit(const UiButton& button, int exit);
    void hideWindow() { window_->setVisible(false); }
    bool isWindow(const UiElement& element) const { return &element == window_; }

    /// Every event while the screen takes input, before its exits are looked at.
    virtual void onInput(const HostEvent&) {}

private:
    struct ButtonExit {
        const UiButton* button;
        int exit;
    };

    float hiddenY_;
    UiElement* window_ = nullptr;
    std::vector<ButtonExit> exits_;
    std::optional<int> escapeExit_;
    bool leaving_ = false;
};

inline bool isValueChangeOf(const HostEvent& event, const UiScrollbar& slider)
{
    return event.type == HostEventType::ValueChanged && isSameUiElement(event.source, &slider);
}

} // namespace ferrovane
