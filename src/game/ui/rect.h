#pragma once

#include "base/vector.h"

namespace ferrovane {

/// In UI units, from the top left corner of the parent; y grows downwards.
struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    /// A point on the border is outside.
    constexpr bool contains(Vec2 point) const
    {
        return x < point.x && point.x < x + width && y < point.y && point.y < y + height;
    }
};

} // namespace ferrovane
