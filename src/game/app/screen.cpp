/*
 * Starts the tweens of the front end's screens through GameApp, and takes a screen's effects back
 * when it is destroyed.
 */
#include "game/app/screen.h"

#include "game/app/game_app.h"

namespace ferrovane {

Screen::Screen(GameApp& app) : app_(app), listening_(*this, {.keys = true, .widgets = true}) {}

Screen::~Screen()
{
    // Each SlideEffect was given this screen as its target, and must not report to it once it is
    // gone.
    app_.dropEffects(*this);
}

void Screen::slide(UiElement& element, Vec2 from, Vec2 to, int tag)
{
    app_.addEffect(std::make_unique<SlideEffect>(kSlideSeconds, element, tag, from, this, to));
}

void Screen::slideBackgroundIn(int tag)
{
    slide(app_.background().window, BackgroundUi::kOutOfView, {}, tag);
}

void Screen::slideBackgroundOut(int tag)
{
    slide(app_.background().window, {}, BackgroundUi::kOutOfView, tag);
}

bool Screen::isBackground(const UiElement& element) const
{
    return &element == &app_.background().window;
}

} // namespace ferrovane
