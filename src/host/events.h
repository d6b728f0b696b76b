#pragma once

#include "host/keys.h"
#include "host/object.h"

#include <bit>

namespace ferrovane {

enum class HostEventType : int {
    // Raw input, from the host
    RawKeyDown = 2,
    RawKeyUp = 3,
    MouseMove = 8,
    MouseDrag = 9, ///< a move while a button is held
    MouseWheel = 10,

    // Keys: the module makes the first four out of the raw ones
    KeyDown = 4,
    KeyUp = 5,
    ComboDown = 6,
    ComboUp = 7,
    StopMotion = 17, ///< the window has lost the keyboard

    // Widgets
    Focus = 23,
    Blur = 24,
    Click = 25,
    Press = 26,
    Release = 27,
    ValueChanged = 28,
    EditBoxKey = 29,
};

struct HostEvent {
    ObjectHandle source;
    HostEventType type{};
    /// A key, a combination's index, a widget's value, or the bits of the wheel's turn.
    int param = 0;
    int data1 = 0;
    int data2 = 0;

    Key key() const { return static_cast<Key>(param); }
    /// In notches; positive is away from the player.
    float wheel() const { return std::bit_cast<float>(param); }
};

/// The groups of HostEventType that a listener receives.
struct EventFilter {
    bool rawInput = false;
    bool keys = false;
    bool widgets = false;
};

class EventListener {
public:
    virtual void onEvent(const HostEvent& event) = 0;

protected:
    ~EventListener() = default;
};

} // namespace ferrovane
