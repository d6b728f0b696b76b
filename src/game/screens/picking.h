#pragma once

#include "base/vector.h"

#include <optional>

namespace ferrovane {

class Semaphore;
class Switch;
class Train;

/// What the player is pointing at in the world. Whatever it is not is null.
struct Picked {
    /// False when there was nothing to pick in, as in a scene without a camera.
    bool hasView = false;
    /// Nothing over the sky.
    std::optional<Vec4> point;
    Train* train = nullptr;
    /// Never a flat crossing, which cannot be thrown.
    Switch* points = nullptr;
    Semaphore* semaphore = nullptr;
};

/// In UI units.
Vec2 mousePosition();

Picked pickUnderMouse();

} // namespace ferrovane
