/*
 * Sets the pointer's picture through the host engine, at 32 by 32 whatever the picture, anchored
 * top left unless the caller chooses otherwise.
 */
#pragma once

#include "base/asked_names.h"
#include "game/core/module.h"
#include "host/ui.h"

namespace ferrovane {

inline constexpr std::string_view kArrowCursor = askedTexture("ui/cursors/cursor");

inline void showCursor(std::string_view picture, CursorAnchor anchor = CursorAnchor::TopLeft,
                       bool first = false)
{
    constexpr float kPixels = 32;
    hostEngine().pointer().setCursor(picture, kPixels, kPixels, anchor, first);
}

} // namespace ferrovane
