/*
 * Turns focus, enabling and key events into the look of a skin and its label, and push keys into
 * presses and clicks. Focus, blur, press and release go through show, which picks the texture
 * suffix and the text colour as a pair. A press sets pressed_ and captures the pointer; the
 * release that ends it undoes both before onClick runs.
 */
#include "game/ui/text_control.h"

#include "game/ui/label.h"
#include "host/sound.h"

namespace ferrovane {
namespace {

bool isPushKey(Key key)
{
    return key == Key::MouseLeft || key == Key::Enter || key == Key::PadEnter;
}

} // namespace

void UiTextControl::setEnabled(bool on)
{
    // The base call comes first because setTextColour asks isEnabled(), which has to give the new
    // state by then.
    UiControl::setEnabled(on);
    const ControlPreset& look = controlPreset();
    skin_.showEnabled(on, look.disableColour);
    setTextColour(look.text.plain);
}

bool UiTextControl::setFocus(bool audible)
{
    if (isFocused() || !UiControl::setFocus(audible))
        return false;
    show(Look::Focused);
    if (audible)
        playSound(controlPreset().focusSound);
    return true;
}

void UiTextControl::buildLabel(std::u16string_view text, UiRect rect, float fontSize, AlignH alignH,
                               AlignV alignV)
{
    destroyChildElement(textLabel_);
    textLabel_ = &createLabel(text, rect, controlPreset().font, fontSize, this);
    textLabel_->setAlignment(alignH, alignV);
    setTextColour(controlPreset().text.plain);
}

void UiTextControl::show(Look look)
{
    const UiTextColours& text = controlPreset().text;
    const auto [suffix, colour] = look == Look::Pressed   ? std::pair(kPressedSuffix, text.pressed)
                                  : look == Look::Focused ? std::pair(kFocusedSuffix, text.focused)
                                                          : std::pair(kPlainSuffix, text.plain);
    skin_.setPartsSuffix(suffix);
    setTextColour(colour);
}

// A disabled control is blurred along with its window, and must stay grey through that.
void UiTextControl::setTextColour(Colour32 colour)
{
    if (textLabel_)
        textLabel_->setTextColour(isEnabled() ? colour : controlPreset().text.disabled);
}

void UiTextControl::playSound(std::string_view name)
{
    if (!name.empty())
        host().sound().play(name);
}

bool UiPushControl::blur()
{
    show(Look::Plain);
    return UiTextControl::blur();
}

bool UiPushControl::isAimedAt(Key key) const
{
    // The mouse has to be over the control, whatever has the focus; an enter key has no position,
    // so the focus decides.
    return key == Key::MouseLeft ? hitTestUiElement(*this) : isFocused();
}

void UiPushControl::handleKeyDown(Key key)
{
    UiTextControl::handleKeyDown(key);
    if (!isPushKey(key) || !isAimedAt(key))
        return;
    show(Look::Pressed);
    pressed_ = true;
    hostEngine().pointer().capture(*this);
    post(HostEventType::Press);
}

void UiPushControl::handleKeyUp(Key key)
{
    UiTextControl::handleKeyUp(key);
    if (!isPushKey(key))
        return;
    show(restingLook());
    post(HostEventType::Release);
    // Only a release that ends a press of this control goes on to the click. The flag is cleared
    // in the same step, so a second release cannot click again.
    if (!std::exchange(pressed_, false))
        return;

    hostEngine().pointer().releaseCapture(*this);
    // A control disabled while it is held gives back the capture above but makes no click.
    if (isEnabled() && completesClick(key)) {
        onClick();
        post(HostEventType::Click);
    }
}

} // namespace ferrovane
