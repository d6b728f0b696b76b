#pragma once

namespace ferrovane {

/// What a train is doing, as its motors sound and its chimneys smoke.
enum class SoundState : int {
    None = 0,
    Idle = 1,
    SpeedUp = 2,
    SlowDown = 3,
    Go = 4, ///< at a speed limit
};

/// The clips only fit together in this order: a train is never heard to jump between Idle and Go.
constexpr bool mayFollow(SoundState next, SoundState current)
{
    using enum SoundState;
    switch (current) {
    case None:
        return next != None;
    case Idle:
        return next == SpeedUp;
    case SpeedUp:
        return next == SlowDown || next == Go;
    case SlowDown:
        return next == Idle || next == SpeedUp;
    case Go:
        return next == SlowDown;
    }
    return false;
}

} // namespace ferrovane
