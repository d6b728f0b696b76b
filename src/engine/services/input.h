#pragma once

#include "base/vector.h"
#include "host/events.h"
#include "host/host.h"

namespace ferrovane::engine {

class Events;
class Pointer;
class UiRouter;

/// The one way in for what the player does, from a window or from a script. Each action is delivered at
/// once with all the events that follow from it, so a listener sees the keys and the pointer as they were.
class Input final : public HostInput {
public:
    Input(Events& events, Pointer& pointer, UiRouter& router)
        : events_(events), pointer_(pointer), router_(router)
    {
    }

    /// In UI units.
    void movePointer(Vec2 position);
    /// A key that is down already does not repeat.
    void press(Key key);
    /// A key that is not down is passed over.
    void release(Key key);
    /// Passed over unless the module has asked for text. Control characters are no text.
    void type(char16_t character);
    /// In notches; positive is away from the player.
    void turnWheel(float notches);
    /// Releases every key and tells the listeners to stop.
    void loseFocus();

    bool takesText() const { return takesText_; }

    float mouseSensitivity() const override { return sensitivity_; }
    void setMouseSensitivity(float sensitivity) override;
    std::u16string keyName(Key key) const override;
    void setTextInput(bool on) override { takesText_ = on; }
    const KeyboardState& keyboardState() const override { return keyboard_; }

private:
    /// False when the key is in that state already.
    bool changeKey(Key key, bool isDown);
    bool isButtonHeld() const;
    void send(HostEventType type, int param = 0);

    Events& events_;
    Pointer& pointer_;
    UiRouter& router_;
    KeyboardState keyboard_;
    float sensitivity_ = 1;
    bool takesText_ = false;
};

} // namespace ferrovane::engine
