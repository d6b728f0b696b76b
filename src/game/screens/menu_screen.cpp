/*
 * Turns clicks and the escape key into one exit: leave slides the window out with the exit as its
 * tag, and the end of that slide sets the exit code.
 */
#include "game/screens/menu_screen.h"

namespace ferrovane {

void MenuScreen::onEvent(const HostEvent& event)
{
    if (!isActive() || !isRunning() || leaving_)
        return;

    onInput(event);
    if (isEscape(event) && escapeExit_)
        leave(*escapeExit_);
    for (const auto& [button, exit] : exits_)
        if (isClickOn(event, button))
            leave(exit);
}

void MenuScreen::onEffectDone(UiElement& element, int tag)
{
    if (isWindow(element) && tag != kSlideInTag)
        setExitCode(tag);
}

void MenuScreen::slideIn(std::u16string_view title)
{
    leaving_ = false;
    window_->setVisible(true);
    slide(*window_, {0, hiddenY_}, {}, kSlideInTag);
    app().background().titleLabel.setText(title);
}

void MenuScreen::leave(int exit)
{
    leaving_ = true;
    // This has to come before the slide, which would otherwise be dropped too.
    app().dropEffects(*this);
    slide(*window_, {}, {0, hiddenY_}, exit);
}

void MenuScreen::addBackExit(const UiButton& button, int exit)
{
    addExit(button, exit);
    escapeExit_ = exit;
}

} // namespace ferrovane
