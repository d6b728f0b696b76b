/*
 * Turns what the player does into stored state, host events and calls on the UI router. A pointer
 * move or a key first updates the pointer or the key table, then sends its event, then goes to the
 * router, whose own events are delivered last. Losing focus takes the same path as ordinary
 * releases.
 */
#include "engine/services/input.h"

#include "base/text.h"
#include "engine/services/events.h"
#include "engine/services/pointer.h"
#include "engine/services/ui_router.h"

#include <algorithm>

namespace ferrovane::engine {
namespace {

constexpr float kLowestSensitivity = 0.1f;
constexpr float kHighestSensitivity = 10;
constexpr char16_t kDeleteCharacter = 0x7F;

// clang-format off
/// From Key::Up on. The keys before it are shown by their binding names, capitalised.
constexpr std::u16string_view kShownNames[] = {
    u"Up", u"Down", u"Left", u"Right", u"Tab", u"Enter", u"Backspace", u"Delete", u"Insert", u"Home", u"End",
    u"Page Up", u"Page Down", u"Space",
    u"Left Shift", u"Left Ctrl", u"Left Alt", u"Right Shift", u"Right Ctrl", u"Right Alt",
    u"-", u"=", u"[", u"]", u";", u"'", u",", u".", u"/", u"\\", u"`",
    u"Num 9", u"Num 8", u"Num 7", u"Num 6", u"Num 5", u"Num 4", u"Num 3", u"Num 2", u"Num 1", u"Num 0",
    u"Num *", u"Num -", u"Num +", u"Num /", u"Num Enter", u"Num Del",
    u"Mouse", u"Mouse 1", u"Mouse 2", u"Mouse 3", u"Mouse 4", u"Mouse 5", u"Mouse 6", u"Mouse 7", u"Mouse 8",
};
// clang-format on
static_assert(std::size(kShownNames) == kKeyCount - static_cast<std::size_t>(Key::Up));

} // namespace

void Input::movePointer(Vec2 position)
{
    pointer_.follow(position);
    // The key table decides between the two, so a button counts as held only once its press has
    // come in.
    send(isButtonHeld() ? HostEventType::MouseDrag : HostEventType::MouseMove);
    router_.move();
    events_.deliver();
}

void Input::press(Key key)
{
    // The table has to change before the event goes out, or a listener that reads the keyboard
    // state would still find this key up.
    if (!changeKey(key, true))
        return;
    send(HostEventType::RawKeyDown, static_cast<int>(key));
    router_.press(key);
    events_.deliver();
}

void Input::release(Key key)
{
    if (!changeKey(key, false))
        return;
    send(HostEventType::RawKeyUp, static_cast<int>(key));
    router_.release(key);
    events_.deliver();
}

void Input::type(char16_t character)
{
    // Codes below 0x20 and 0x7F stop here, so Enter or Backspace reaches the UI as a key and not
    // as text.
    if (!takesText_ || character < u' ' || character == kDeleteCharacter)
        return;
    router_.type(character);
    events_.deliver();
}

void Input::turnWheel(float notches)
{
    // The parameter is an int, so the float travels as its bits: one notch, 1.0, becomes
    // 0x3F800000. A listener must cast the bits back, not convert the number.
    send(HostEventType::MouseWheel, std::bit_cast<int>(notches));
}

void Input::loseFocus()
{
    // Keys that are up are refused by changeKey, so just the held ones send a release, all of them
    // before StopMotion.
    for (std::size_t code = 0; code < kKeyCount; ++code)
        release(static_cast<Key>(code));
    send(HostEventType::StopMotion);
}

void Input::setMouseSensitivity(float sensitivity)
{
    sensitivity_ = clampFloat(sensitivity, kLowestSensitivity, kHighestSensitivity);
}

std::u16string Input::keyName(Key key) const
{
    if (key <= Key::Error || key > Key::Mouse7)
        return {};
    if (key >= Key::Up)
        return std::u16string(kShownNames[static_cast<int>(key) - static_cast<int>(Key::Up)]);
    // The name must not be empty, since substr(1) throws on an empty string.
    const std::u16string name = widenString(nameOfKey(key));
    return upperWideString(name.substr(0, 1)) + name.substr(1);
}

bool Input::changeKey(Key key, bool isDown)
{
    std::uint8_t& state = keyboard_.keys.at(static_cast<std::size_t>(key));
    if (key == Key::Error || (state != 0) == isDown)
        return false;
    state = isDown ? 1 : 0;
    // Stays equal to the number of keys down, because a call that changes nothing has returned
    // above.
    keyboard_.downCount += isDown ? 1 : -1;
    return true;
}

bool Input::isButtonHeld() const
{
    // Counting ones is enough, as changeKey stores nothing but 0 and 1.
    return std::ranges::count(std::span(keyboard_.keys).subspan(static_cast<std::size_t>(Key::MouseNone)),
                              1) > 0;
}

void Input::send(HostEventType type, int param)
{
    events_.post({.type = type, .param = param});
    events_.deliver();
}

} // namespace ferrovane::engine
