/*
 * Turns SDL's events into key presses, typed characters, wheel turns and pointer moves for the
 * engine's Input. poll empties the queue through handle, which passes pointer events on to move
 * and handleButton. Normally the game's pointer follows the system's. A warp asked for while a
 * button is held starts a drag, in which only the steps between sightings count; releasing the
 * last button or losing the focus ends it. lastSeen_ is where the next step starts, and each warp
 * of the system's pointer clears it.
 */
#include "engine/video/window_input.h"

#include "base/text.h"
#include "engine/services/engine.h"

#include <SDL.h>

#include <utility>

namespace ferrovane::engine {
namespace {

// clang-format off
/// SDL's names, from Key::Up on. It calls the keys before that as the bindings do.
constexpr const char* kSdlKeyNames[] = {
    "Up", "Down", "Left", "Right", "Tab", "Return", "Backspace", "Delete", "Insert", "Home", "End",
    "PageUp", "PageDown", "Space",
    "Left Shift", "Left Ctrl", "Left Alt", "Right Shift", "Right Ctrl", "Right Alt",
    "-", "=", "[", "]", ";", "'", ",", ".", "/", "\\", "`",
    "Keypad 9", "Keypad 8", "Keypad 7", "Keypad 6", "Keypad 5", "Keypad 4", "Keypad 3", "Keypad 2", "Keypad 1",
    "Keypad 0", "Keypad *", "Keypad -", "Keypad +", "Keypad /", "Keypad Enter", "Keypad .",
};
// clang-format on
constexpr int kFirstNamedKey = static_cast<int>(Key::Up);
// Every key from Key::Up up to Key::MouseNone needs one name, in the enum's order. A key added
// without a name stops the build, but a wrong order would go unnoticed.
static_assert(kFirstNamedKey + std::size(kSdlKeyNames) == static_cast<std::size_t>(Key::MouseNone));

/// By SDL's button number.
constexpr Key kButtons[] = {Key::Error,  Key::MouseLeft, Key::MouseMiddle, Key::MouseRight, Key::Mouse3,
                            Key::Mouse4, Key::Mouse5,    Key::Mouse6,      Key::Mouse7};

/// In UI units. A dragging pointer this near the picture's edge may soon meet the screen's.
constexpr float kDragMargin = 40;

Key keyNamed(const char* sdlName)
{
    // The search ignores case and stops before the mouse's keys, which no keyboard name can
    // therefore give.
    for (int code = 0; code < static_cast<int>(Key::MouseNone); ++code) {
        const char* name =
            code < kFirstNamedKey ? kKeyNames[code].data() : kSdlKeyNames[code - kFirstNamedKey];
        if (SDL_strcasecmp(name, sdlName) == 0)
            return static_cast<Key>(code);
    }
    return Key::Error;
}

} // namespace

SDL_Rect pictureArea(SDL_Window* window, const WindowMode& mode)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // A 1600 by 900 mode in a 1920 by 1200 window: the width is min(1920, 2133) and the height
    // min(1200, 1080), so 1920 by 1080 with 60 pixels free above. At least 1 each way, because
    // toUiUnits divides by both.
    const int shownWidth = std::max(std::min(width, height * mode.width / mode.height), 1);
    const int shownHeight = std::max(std::min(height, width * mode.height / mode.width), 1);
    return {(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight};
}

Key keyOf(const SDL_Keysym& key)
{
    const Key printed = keyNamed(SDL_GetKeyName(key.sym));
    return printed != Key::Error ? printed : keyNamed(SDL_GetScancodeName(key.scancode));
}

void WindowInput::poll()
{
    // Only while text is wanted: an input method would swallow the keys that steer the game.
    if (const bool takesText = engine_.input().takesText();
        takesText != (SDL_IsTextInputActive() == SDL_TRUE))
        takesText ? SDL_StartTextInput() : SDL_StopTextInput();

    for (SDL_Event event; SDL_PollEvent(&event);)
        handle(event);
    // Waits until the queue is empty, because the warp discards any moves still in it.
    if (isDragging_)
        keepRoomToDrag();
}

void WindowInput::warpPointer(Vec2 position)
{
    // The position is not needed in a drag: each step starts from where the engine's pointer is.
    if (heldButtons_ != 0)
        isDragging_ = true;
    else
        warpSystemPointer(position);
}

void WindowInput::handle(const SDL_Event& event)
{
    Input& input = engine_.input();
    switch (event.type) {
    case SDL_QUIT:
        return engine_.execute("quit");
    case SDL_KEYDOWN:
        return input.press(keyOf(event.key.keysym));
    case SDL_KEYUP:
        return input.release(keyOf(event.key.keysym));
    case SDL_TEXTINPUT:
        // One event can carry several characters, as when an input method commits a word.
        for (const char16_t character : decodeUtf8(event.text.text))
            input.type(character);
        return;
    case SDL_MOUSEMOTION:
        return move({event.motion.x, event.motion.y});
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return handleButton(event.button);
    case SDL_MOUSEWHEEL:
        // Zero when the wheel only turned sideways.
        if (event.wheel.preciseY != 0)
            input.turnWheel(event.wheel.preciseY);
        return;
    case SDL_WINDOWEVENT:
        // Buttons let go over another window may never be reported, which would leave the drag
        // stuck. The system's pointer is not put back here, as the user has gone elsewhere with
        // it.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            heldButtons_ = 0;
            isDragging_ = false;
            input.loseFocus();
        }
        return;
    }
}

void WindowInput::handleButton(const SDL_MouseButtonEvent& event)
{
    // SDL counts buttons from 1, so entry 0 is only a filler. Buttons past the table are ignored.
    if (event.button >= std::size(kButtons))
        return;
    const std::uint32_t bit = 1u << event.button;
    if (event.state == SDL_PRESSED) {
        // Makes sure that the press lands where the pointer is. After a warp nothing was last
        // seen, which equals no position, so the move is always made then.
        if (lastSeen_ != toUiUnits({event.x, event.y}))
            move({event.x, event.y});
        heldButtons_ |= bit;
        engine_.input().press(kButtons[event.button]);
        return;
    }
    heldButtons_ &= ~bit;
    engine_.input().release(kButtons[event.button]);
    // With two buttons held, letting go of one keeps the drag alive.
    if (isDragging_ && heldButtons_ == 0)
        endDrag();
}

void WindowInput::move(SDL_Point pixel)
{
    const Vec2 seen = toUiUnits(pixel);
    // The first sighting after a warp counts as its own predecessor and gives a step of zero, so
    // the jump never turns the camera.
    const Vec2 before = std::exchange(lastSeen_, seen).value_or(seen);
    if (!isDragging_)
        return engine_.input().movePointer(seen);

    // The step is added to the game's pointer: seen going from 400 to 410 with a sensitivity of
    // 1.5 and the anchor at 300 gives 315.
    const Vec3 anchor = engine_.pointer().mousePosition();
    const float sensitivity = engine_.input().mouseSensitivity();
    engine_.input().movePointer(
        {anchor.x + (seen.x - before.x) * sensitivity, anchor.y + (seen.y - before.y) * sensitivity});
}

void WindowInput::keepRoomToDrag()
{
    // Takes the distance to the nearest of the four edges. The warp clears lastSeen_, so no second
    // one follows until the pointer moves again.
    if (lastSeen_ && std::min({lastSeen_->x, lastSeen_->y, kUiSize.x - lastSeen_->x,
                               kUiSize.y - lastSeen_->y}) < kDragMargin)
        warpSystemPointer({kUiSize.x / 2, kUiSize.y / 2});
}

void WindowInput::endDrag()
{
    // The system's pointer rejoins the game's, so the next plain move goes on from there without a
    // jump.
    isDragging_ = false;
    const Vec3 anchor = engine_.pointer().mousePosition();
    warpSystemPointer({anchor.x, anchor.y});
}

void WindowInput::warpSystemPointer(Vec2 position)
{
    const SDL_Rect picture = pictureArea(window_, engine_.display().mode());
    SDL_WarpMouseInWindow(window_,
                          picture.x + truncateToInt(position.x / kUiSize.x * static_cast<float>(picture.w)),
                          picture.y + truncateToInt(position.y / kUiSize.y * static_cast<float>(picture.h)));
    // Neither the warp's own move nor those from before it may count.
    SDL_PumpEvents();
    // The pump has brought waiting events into the queue. Only moves are dropped from it; keys and
    // buttons remain.
    SDL_FlushEvent(SDL_MOUSEMOTION);
    lastSeen_.reset();
}

Vec2 WindowInput::toUiUnits(SDL_Point pixel) const
{
    const SDL_Rect picture = pictureArea(window_, engine_.display().mode());
    // The half stands for the middle of the pixel. It also means that a position turned back into
    // pixels by truncation, as warpSystemPointer does, falls well inside the same pixel and not on
    // its border.
    return {(static_cast<float>(pixel.x - picture.x) + 0.5f) * kUiSize.x / static_cast<float>(picture.w),
            (static_cast<float>(pixel.y - picture.y) + 0.5f) * kUiSize.y / static_cast<float>(picture.h)};
}

} // namespace ferrovane::engine
